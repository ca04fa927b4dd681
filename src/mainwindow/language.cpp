/*
 * Loads the interface texts. TextEntries ties each section and key of the language file to a
 * member of TTexts, and LoadLanguage walks the table, reading each key with the member's built-in
 * value as the fallback. The table's order is the order of reading, and its size must match the
 * count declared in the header.
 */
#include "language.h"

#include <QFile>

// Each entry's member pointer picks the TTexts field it fills; the Add form entries point at
// fields that TTexts inherits from TEditorTexts.
const std::array<TTextEntry, 61> TextEntries = {{
    {"Main menu", "ActionsMnu", &TTexts::ActionsMnu},
    {"Main menu", "AddMnu", &TTexts::AddMnu},
    {"Main menu", "ChFontMnu", &TTexts::ChFontMnu},
    {"Main menu", "CustomizeMnu", &TTexts::CustomizeMnu},
    {"Main menu", "ExitMnu", &TTexts::ExitMnu},
    {"Main menu", "HlpMnu", &TTexts::HlpMnu},
    {"Main menu", "FHlpMnu", &TTexts::FHlpMnu},
    {"Main menu", "AboutMnu", &TTexts::AboutMnu},
    {"Options form", "MinOnLoadMnu", &TTexts::MinOnLoadMnu},
    {"Options form", "ShEvIfMinMnu", &TTexts::ShEvIfMinMnu},
    {"Options form", "ClOnlyFromTbMnu", &TTexts::ClOnlyFromTbMnu},
    {"Options form", "AskBeforeExit", &TTexts::AskBeforeExit},
    {"Options form", "SaveWindowPosSize", &TTexts::SaveWindowPosSize},
    {"Options form", "Autostart", &TTexts::Autostart},
    {"Options form", "SortOnLoad", &TTexts::SortOnLoad},
    {"Options form", "Ascending", &TTexts::Ascending},
    {"Options form", "Descending", &TTexts::Descending},
    {"Options form", "None", &TTexts::None},
    {"Options form", "ShowAllEvents", &TTexts::ShowAllEvents},
    {"Options form", "AutoResize", &TTexts::AutoResize},
    {"Options form", "AutoHide", &TTexts::AutoHide},
    {"Context menu", "AddTaskCMnu", &TTexts::AddTaskCMnu},
    {"Context menu", "RemTaskCmnu", &TTexts::RemTaskCmnu},
    {"Context menu", "EdCMnu", &TTexts::EdCMnu},
    {"Context menu", "ChFontCMnu", &TTexts::ChFontCMnu},
    {"Context menu", "DTFormCustCMnu", &TTexts::DTFormCustCMnu},
    {"Context menu", "ForThTaskCMnu", &TTexts::ForThTaskCMnu},
    {"Context menu", "ForAllTasksCMnu", &TTexts::ForAllTasksCMnu},
    {"Context menu", "NormalCMnu", &TTexts::NormalCMnu},
    {"Context menu", "HMSCMnu", &TTexts::HMSCMnu},
    {"Context menu", "DayCMnu", &TTexts::DayCMnu},
    {"Context menu", "MonthCMnu", &TTexts::MonthCMnu},
    {"Context menu", "YearsCMnu", &TTexts::YearsCMnu},
    {"Context menu", "SortCMnu", &TTexts::SortCMnu},
    {"Context menu", "SortUpCMnu", &TTexts::SortUpCMnu},
    {"Context menu", "SortDownCMnu", &TTexts::SortDownCMnu},
    {"Tray menu", "ShowTrMnu", &TTexts::ShowTrMnu},
    {"Tray menu", "Hide", &TTexts::Hide},
    {"Tray menu", "ExitTrMnu", &TTexts::ExitTrMnu},
    {"About form", "VersionAbout", &TTexts::VersionAbout},
    {"Close form", "CaptionClose", &TTexts::CaptionClose},
    {"Close Form", "TextClose", &TTexts::TextClose},
    {"Delete task", "Caption", &TTexts::Caption},
    {"Delete task", "Text", &TTexts::Text},
    {"Add form", "CaptionAddAddForm", &TTexts::CaptionAddAddForm},
    {"Add form", "CaptionEditAddForm", &TTexts::CaptionEditAddForm},
    {"Add form", "StartTaskAddForm", &TTexts::StartTaskAddForm},
    {"Add form", "DeadLineTaskAddForm", &TTexts::DeadLineTaskAddForm},
    {"Add form", "ShortDescAddForm", &TTexts::ShortDescAddForm},
    {"Add form", "LongDescAddForm", &TTexts::LongDescAddForm},
    {"Add form", "OnceAddForm", &TTexts::OnceAddForm},
    {"Add form", "ChooseAddForm", &TTexts::ChooseAddForm},
    {"Add form", "SunAddForm", &TTexts::SunAddForm},
    {"Add form", "MonAddForm", &TTexts::MonAddForm},
    {"Add form", "TueAddForm", &TTexts::TueAddForm},
    {"Add form", "WenAddForm", &TTexts::WenAddForm},
    {"Add form", "ThrAddForm", &TTexts::ThrAddForm},
    {"Add form", "FriAddForm", &TTexts::FriAddForm},
    {"Add form", "SatAddForm", &TTexts::SatAddForm},
    {"Add form", "ShOldTasks", &TTexts::ShOldTasks},
    {"Add form", "StartEndMess", &TTexts::StartEndMess},
}};

// The texts start from a default-constructed TTexts, so each key's default is the field's own
// initial value, and that value is overwritten by what ReadString returns.
TTexts LoadLanguage(const TIniFile& Ini)
{
    TTexts Texts;
    for (const TTextEntry& Entry : TextEntries) {
        QString& Text = Texts.*Entry.Member;
        // The default goes to UTF-8 through std::string and comes back the same way, because
        // ReadString takes and returns std::string.
        const std::string Default = Text.toStdString();
        Text = QString::fromStdString(Ini.ReadString(Entry.Section, Entry.Key, Default));
    }
    return Texts;
}

TTexts LoadLanguage(const QString& FileName)
{
    // An empty name skips the file entirely and gives the built-in texts.
    if (FileName.isEmpty())
        return TTexts();
    // The name is converted by QFile::encodeName to the local 8-bit form of file names before
    // TIniFile receives it.
    return LoadLanguage(TIniFile(QFile::encodeName(FileName).toStdString()));
}
