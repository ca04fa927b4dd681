#pragma once
// The interface texts: each has a built-in default (the English interface),
// and the optional file "language.lng" (ini format, read only) replaces them,
// which is how the interface is translated. Menu texts may carry "&" before
// the letter of their keyboard mnemonic.

#include "editor_texts.h"
#include "ini_file.h"

#include <QString>

#include <array>

// Named after their keys in the file. The texts of section [Add form] are
// the editor's own, with its defaults (TEditorTexts).
struct TTexts : TEditorTexts {
    // [Main menu]
    QString ActionsMnu = QStringLiteral("Action's");
    QString AddMnu = QStringLiteral("Add task");
    QString ChFontMnu = QStringLiteral("Change font");
    QString CustomizeMnu = QStringLiteral("Customize");
    QString ExitMnu = QStringLiteral("Exit");
    QString HlpMnu = QStringLiteral("Help");
    QString FHlpMnu = QStringLiteral("F1 Help");
    QString AboutMnu = QStringLiteral("About");

    // [Options form]
    QString MinOnLoadMnu = QStringLiteral("Minimize on load");
    QString ShEvIfMinMnu = QStringLiteral("Show events when Task List is minimized");
    QString ClOnlyFromTbMnu = QStringLiteral("Close only from the taskbar");
    QString AskBeforeExit = QStringLiteral("Ask before exit from the Task List");
    QString SaveWindowPosSize = QStringLiteral("Save window position and size");
    QString Autostart = QStringLiteral("Autostart");
    QString SortOnLoad = QStringLiteral("Sort order for events:");
    QString Ascending = QStringLiteral("By ascending");
    QString Descending = QStringLiteral("By descending");
    QString None = QStringLiteral("None");
    QString ShowAllEvents = QStringLiteral("Show all events");
    QString AutoResize = QStringLiteral("Autoresize");
    QString AutoHide = QStringLiteral("Autohide");

    // [Context menu]
    QString AddTaskCMnu = QStringLiteral("Add task");
    QString RemTaskCmnu = QStringLiteral("Remove task");
    QString EdCMnu = QStringLiteral("Edit task");
    QString ChFontCMnu = QStringLiteral("Change font");
    QString DTFormCustCMnu = QStringLiteral("Date-time format customizing");
    QString ForThTaskCMnu = QStringLiteral("For this task");
    QString ForAllTasksCMnu = QStringLiteral("For all task's");
    QString NormalCMnu = QStringLiteral("Normal");
    QString HMSCMnu = QStringLiteral("Hours:minutes:seconds");
    QString DayCMnu = QStringLiteral("Day");
    QString MonthCMnu = QStringLiteral("Month");
    QString YearsCMnu = QStringLiteral("Years");
    QString SortCMnu = QStringLiteral("Sort");
    QString SortUpCMnu = QStringLiteral("By ascending");
    QString SortDownCMnu = QStringLiteral("By descending");

    // [Tray menu]
    QString ShowTrMnu = QStringLiteral("Show");
    QString Hide = QStringLiteral("Hide");
    QString ExitTrMnu = QStringLiteral("Exit");

    // [About form]
    QString VersionAbout = QStringLiteral("Version");

    // [Close form] and [Close Form]: one section
    QString CaptionClose = QStringLiteral("Qestion");
    QString TextClose = QStringLiteral("Do you want to close the Task List?");

    // [Delete task]
    QString Caption = QStringLiteral("Are you sure?");
    QString Text = QStringLiteral("Are you sure?");

    bool operator==(const TTexts&) const = default;
};

struct TTextEntry {
    const char* Section;
    const char* Key;
    QString TTexts::*Member;
};

// The 61 texts in the order they are read.
extern const std::array<TTextEntry, 61> TextEntries;

// Every text from the file: a key present gives its value, even an empty
// one; a missing key, section or file gives the default, without a message.
// Section and key names are matched without regard to case (the sections
// "Close form" and "Close Form" are one). A file that is not UTF-8 is read
// as Windows-1252.
TTexts LoadLanguage(const TIniFile& Ini);
// From the file at FileName (an empty name: the defaults).
TTexts LoadLanguage(const QString& FileName);
