// The interface texts: the table of the 61 entries and their defaults, and
// reading them from "language.lng".
#include "language.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the expected table: the section and key looked up in the file, and the text used when
// the key is absent.
struct TExpectedText {
    const char* Section;
    const char* Key;
    const char* Default;
};

// The entries in the order they are read, with their defaults as shipped
// (spelling included).
const TExpectedText Expected[] = {
    {"Main menu", "ActionsMnu", "Action's"},
    {"Main menu", "AddMnu", "Add task"},
    {"Main menu", "ChFontMnu", "Change font"},
    {"Main menu", "CustomizeMnu", "Customize"},
    {"Main menu", "ExitMnu", "Exit"},
    {"Main menu", "HlpMnu", "Help"},
    {"Main menu", "FHlpMnu", "F1 Help"},
    {"Main menu", "AboutMnu", "About"},
    {"Options form", "MinOnLoadMnu", "Minimize on load"},
    {"Options form", "ShEvIfMinMnu", "Show events when Task List is minimized"},
    {"Options form", "ClOnlyFromTbMnu", "Close only from the taskbar"},
    {"Options form", "AskBeforeExit", "Ask before exit from the Task List"},
    {"Options form", "SaveWindowPosSize", "Save window position and size"},
    {"Options form", "Autostart", "Autostart"},
    {"Options form", "SortOnLoad", "Sort order for events:"},
    {"Options form", "Ascending", "By ascending"},
    {"Options form", "Descending", "By descending"},
    {"Options form", "None", "None"},
    {"Options form", "ShowAllEvents", "Show all events"},
    {"Options form", "AutoResize", "Autoresize"},
    {"Options form", "AutoHide", "Autohide"},
    {"Context menu", "AddTaskCMnu", "Add task"},
    {"Context menu", "RemTaskCmnu", "Remove task"},
    {"Context menu", "EdCMnu", "Edit task"},
    {"Context menu", "ChFontCMnu", "Change font"},
    {"Context menu", "DTFormCustCMnu", "Date-time format customizing"},
    {"Context menu", "ForThTaskCMnu", "For this task"},
    {"Context menu", "ForAllTasksCMnu", "For all task's"},
    {"Context menu", "NormalCMnu", "Normal"},
    {"Context menu", "HMSCMnu", "Hours:minutes:seconds"},
    {"Context menu", "DayCMnu", "Day"},
    {"Context menu", "MonthCMnu", "Month"},
    {"Context menu", "YearsCMnu", "Years"},
    {"Context menu", "SortCMnu", "Sort"},
    {"Context menu", "SortUpCMnu", "By ascending"},
    {"Context menu", "SortDownCMnu", "By descending"},
    {"Tray menu", "ShowTrMnu", "Show"},
    {"Tray menu", "Hide", "Hide"},
    {"Tray menu", "ExitTrMnu", "Exit"},
    {"About form", "VersionAbout", "Version"},
    {"Close form", "CaptionClose", "Qestion"},
    {"Close Form", "TextClose", "Do you want to close the Task List?"},
    {"Delete task", "Caption", "Are you sure?"},
    {"Delete task", "Text", "Are you sure?"},
    {"Add form", "CaptionAddAddForm", "Add new task"},
    {"Add form", "CaptionEditAddForm", "Edit selected task"},
    {"Add form", "StartTaskAddForm", "Choose date and time of task beginning"},
    {"Add form", "DeadLineTaskAddForm", "Choose date and time of task deadline"},
    {"Add form", "ShortDescAddForm", "Short task description (50 characters)"},
    {"Add form", "LongDescAddForm", "Long task description (255 charaters)"},
    {"Add form", "OnceAddForm", "Once"},
    {"Add form", "ChooseAddForm", "Choose day's"},
    {"Add form", "SunAddForm", "Sunday"},
    {"Add form", "MonAddForm", "Monday"},
    {"Add form", "TueAddForm", "Tuesday"},
    {"Add form", "WenAddForm", "Wednesday"},
    {"Add form", "ThrAddForm", "Thursday"},
    {"Add form", "FriAddForm", "Friday"},
    {"Add form", "SatAddForm", "Saturday"},
    {"Add form", "ShOldTasks", "Show old tasks"},
    {"Add form", "StartEndMess", "Start time must be before of the end time!"},
};

// Writes the bytes unchanged, so each test controls the exact encoding and line endings that
// LoadLanguage sees.
void WriteAll(const QString& Path, const std::string& Bytes)
{
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    File.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
}

TEST(LanguageTable, TheSixtyOneEntriesInOrderWithTheirDefaults)
{
    // The table must hold exactly the 61 entries listed in Expected, in the same order.
    ASSERT_EQ(TextEntries.size(), std::size(Expected));
    const TTexts Defaults;
    TTexts Marked;
    for (std::size_t i = 0; i < TextEntries.size(); ++i) {
        // The streamed index counts from one, so a failure names the entry by its position in the
        // list.
        EXPECT_STREQ(TextEntries[i].Section, Expected[i].Section) << i + 1;
        EXPECT_STREQ(TextEntries[i].Key, Expected[i].Key) << i + 1;
        // The default is read through the entry's member pointer from a fresh TTexts and compared
        // byte for byte with the shipped spelling.
        EXPECT_EQ((Defaults.*TextEntries[i].Member).toStdString(), Expected[i].Default) << Expected[i].Key;
        // Each member is stamped with its entry's index; if entries 3 and 7 shared a member, it
        // would hold "7", and the check below would fail at entry 3.
        Marked.*TextEntries[i].Member = QString::number(i);
    }
    // Each member is read by exactly one entry.
    for (std::size_t i = 0; i < TextEntries.size(); ++i)
        EXPECT_EQ(Marked.*TextEntries[i].Member, QString::number(i)) << Expected[i].Key;
}

TEST(LoadLanguage, WithoutAFileEveryTextIsItsDefault)
{
    QTemporaryDir Dir;
    // Both a path to a missing file and an empty path give a TTexts equal to the defaults.
    EXPECT_EQ(LoadLanguage(Dir.path() + QStringLiteral("/language.lng")), TTexts());
    EXPECT_EQ(LoadLanguage(QString()), TTexts());
    const TTexts Texts = LoadLanguage(QString());
    EXPECT_EQ(Texts.ActionsMnu, QStringLiteral("Action's"));
    EXPECT_EQ(Texts.HlpMnu, QStringLiteral("Help"));
    // The three tray texts are joined so that one comparison checks all of them.
    EXPECT_EQ(Texts.ShowTrMnu + Texts.Hide + Texts.ExitTrMnu, QStringLiteral("ShowHideExit"));
}

TEST(LoadLanguage, SectionsMatchWithoutRegardToCase)
{
    // Only a section spelt "Close Form", holding the caption that the table
    // files under "Close form".
    const TTexts Texts = LoadLanguage(TIniFile::FromBytes("[Close Form]\nCaptionClose=Frage\n"));
    EXPECT_EQ(Texts.CaptionClose, QStringLiteral("Frage"));
    // A key missing from the file keeps its default even though its section is present.
    EXPECT_EQ(Texts.TextClose, TTexts().TextClose);
    const TTexts Upper = LoadLanguage(
        TIniFile::FromBytes("[MAIN MENU]\nactionsmnu=&Aktionen\n[close form]\nTextClose=Beenden?\n"));
    EXPECT_EQ(Upper.ActionsMnu, QStringLiteral("&Aktionen"));
    EXPECT_EQ(Upper.TextClose, QStringLiteral("Beenden?"));
}

TEST(LoadLanguage, AKeyWithAnEmptyValueGivesAnEmptyTextOthersKeepTheirDefaults)
{
    const TTexts Texts = LoadLanguage(TIniFile::FromBytes("[Delete task]\nText=\n"));
    // A key that is present but empty gives an empty text, not the default.
    EXPECT_EQ(Texts.Text, QString());
    // Other keys in the same section, and in sections absent from the file, keep their defaults.
    EXPECT_EQ(Texts.Caption, QStringLiteral("Are you sure?"));
    EXPECT_EQ(Texts.StartEndMess, QStringLiteral("Start time must be before of the end time!"));
}

TEST(LoadLanguage, AWindows1252FileFromWindowsReadsAsItsCharacters)
{
    QTemporaryDir Dir;
    const QString Path = Dir.path() + QStringLiteral("/language.lng");
    // CRLF line ends are used; the expected values show that no trailing carriage return stays in
    // a text.
    WriteAll(Path, "[Main menu]\r\nActionsMnu=Op\xE9rations\r\nHlpMnu=\xC0 l'aide\r\n"
                   "[Add form]\r\nWenAddForm=Mercredi \x80\r\n");
    const TTexts Texts = LoadLanguage(Path);
    EXPECT_EQ(Texts.ActionsMnu, QStringLiteral("Op\u00E9rations"));
    EXPECT_EQ(Texts.HlpMnu, QStringLiteral("\u00C0 l'aide"));
    // The 0x80 byte separates Windows-1252 from Latin-1, where it would be a control character
    // rather than the euro sign.
    EXPECT_EQ(Texts.WenAddForm, QStringLiteral("Mercredi \u20AC"));
    // Keys not present in the file keep their defaults alongside the translated ones.
    EXPECT_EQ(Texts.AboutMnu, QStringLiteral("About"));
}

TEST(LoadLanguage, AUtf8FileReadsAsItIs)
{
    QTemporaryDir Dir;
    const QString Path = Dir.path() + QStringLiteral("/language.lng");
    // Bytes that form valid UTF-8 are read as UTF-8 rather than as Windows-1252, so each
    // multi-byte sequence becomes one of the characters expected below.
    WriteAll(Path, "[Tray menu]\nShowTrMnu=\xD0\x9F\xD0\xBE\xD0\xBA\xD0\xB0\xD0\xB7\xD0\xB0\xD1\x82\xD1\x8C\n");
    EXPECT_EQ(LoadLanguage(Path).ShowTrMnu, QStringLiteral("\u041F\u043E\u043A\u0430\u0437\u0430\u0442\u044C"));
}

}   // namespace
