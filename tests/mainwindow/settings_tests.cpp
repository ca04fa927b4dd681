// The settings file: the twelve options in the file's order, the geometry read
// only with SavePosSize, the whole-file write at shutdown, and a saved
// geometry that no screen shows any more.
#include "settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// Geometry that stands for where the window is now; LoadSettings falls back to it for anything the
// file does not supply.
const TWindowGeometry Current{850, 350, 219, 379};

// Returns an empty string when the file cannot be opened, so a missing file shows up as a failed
// comparison instead of an error.
std::string ReadAll(const QString& Path)
{
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll().toStdString() : std::string();
}

void WriteAll(const QString& Path, const std::string& Bytes)
{
    QFile File(Path);
    // ASSERT_TRUE in a void helper returns only from the helper; the calling test goes on and
    // fails later when it reads the file.
    ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    File.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
}

TEST(SettingsTable, TheTwelveOptionsInTheFilesOrder)
{
    const char* const Keys[] = {"MinimizeOnLoad", "ShowOnEventIfMinimized", "CloseOnlyFromTaskBar",
                                "AskBeforeExitFromProgram", "SavePosSize", "Autostart",
                                "Ascending", "Descending", "None", "ShowAllEvents", "AutoResize",
                                "AutoHide"};
    // Checked before the loop because Keys is indexed by the same i, which would read past its end
    // if the table were longer.
    ASSERT_EQ(SettingEntries.size(), std::size(Keys));
    TSettings AllOn;
    for (std::size_t i = 0; i < SettingEntries.size(); ++i) {
        EXPECT_STREQ(SettingEntries[i].Section, "Main");
        EXPECT_STREQ(SettingEntries[i].Key, Keys[i]);
        // A default-constructed TSettings is read through the member pointer, so each entry's
        // field must start false.
        EXPECT_FALSE(TSettings().*SettingEntries[i].Member) << Keys[i] << " is off by default";
        // Sets each field only through the table; comparing with Expected, which has all twelve
        // fields set, fails if a field is missing from the table, or if a repeated entry leaves
        // some other field false.
        AllOn.*SettingEntries[i].Member = true;
    }
    // Every member appears once.
    TSettings Expected;
    Expected.MinimizeOnLoad = Expected.ShowOnEventIfMinimized = Expected.CloseOnlyFromTaskBar =
        Expected.AskBeforeExitFromProgram = Expected.SavePosSize = Expected.Autostart =
            Expected.Ascending = Expected.Descending = Expected.None = Expected.ShowAllEvents =
                Expected.AutoResize = Expected.AutoHide = true;
    EXPECT_EQ(AllOn, Expected);
}

TEST(LoadSettings, WithoutAFileEveryOptionIsOffAndTheWindowStaysAsItIs)
{
    QTemporaryDir Dir;
    // The temporary directory is empty, so the path names a file that does not exist.
    const TSettings Settings = LoadSettings(Dir.path() + QStringLiteral("/to-do.ini"), Current);
    TSettings Expected;
    Expected.Window = Current;
    EXPECT_EQ(Settings, Expected);
}

struct TLoadCase {
    const char* Name;
    const char* File;
    TSettings Expected;   // Window filled by the case
};

// Builds the expected result: only the listed fields are true and Window defaults to Current, the
// geometry LoadSettings keeps when the file gives none. For example, With({&TSettings::AutoHide})
// is AutoHide on, every other option off, and Window 850, 350, 219, 379.
TSettings With(std::initializer_list<bool TSettings::*> On, TWindowGeometry Window = Current)
{
    TSettings Settings;
    for (bool TSettings::*Member : On)
        Settings.*Member = true;
    Settings.Window = Window;
    return Settings;
}

TEST(LoadSettings, ReadsTheFileByTheIniRules)
{
    // In the unreadable-geometry case X=left is not a number, so X stays 850; Y and Width are
    // absent and keep 350 and 219; only Height becomes 500. In the 0x10 case the hex value reads
    // as 16.
    const TLoadCase Cases[] = {
        {"5 is True, yes is False", "[Main]\nAutoHide=5\nAutoResize=yes\n",
         With({&TSettings::AutoHide})},
        {"names ignore case", "[main]\nautohide=1\nSAVEPOSSIZE=0\n", With({&TSettings::AutoHide})},
        {"an empty value is the default", "[Main]\nAutostart=\n", With({})},
        {"geometry ignored without SavePosSize", "[Main]\n[Window]\nX=5\nY=6\nWidth=300\nHeight=400\n",
         With({})},
        {"geometry with SavePosSize, 0x10 is 16",
         "[Main]\nSavePosSize=1\n[Window]\nX=0x10\nY=-20\nWidth=300\nHeight=400\n",
         With({&TSettings::SavePosSize}, {16, -20, 300, 400})},
        {"missing or unreadable geometry keeps the window's own",
         "[Main]\nSavePosSize=1\n[Window]\nX=left\nHeight=500\n",
         With({&TSettings::SavePosSize}, {Current.X, Current.Y, Current.Width, 500})},
        {"sort keys are independent in the file", "[Main]\nAscending=1\nDescending=1\n",
         With({&TSettings::Ascending, &TSettings::Descending})},
        {"Windows line endings, Windows-1252", "\r\n[Main]\r\nMinimizeOnLoad=1\r\n; \xE9t\xE9\r\n",
         With({&TSettings::MinimizeOnLoad})},
    };
    for (const TLoadCase& Case : Cases) {
        // Uses the overload that parses bytes already in memory, so these cases never touch the
        // disk.
        const TSettings Settings = LoadSettings(TIniFile::FromBytes(Case.File), Current);
        EXPECT_EQ(Settings, Case.Expected) << Case.Name;
    }
}

TEST(WriteSettings, ANewFileHoldsTheTwelveOptionsInOrderThenTheGeometry)
{
    QTemporaryDir Dir;
    const QString Path = Dir.path() + QStringLiteral("/to-do.ini");
    // The geometry is passed apart from the settings: With leaves Window at Current, yet the file
    // must hold -215, 40, 219, 379. The [Window] section is written even though SavePosSize is
    // off.
    WriteSettings(Path, With({&TSettings::CloseOnlyFromTaskBar, &TSettings::None}), {-215, 40, 219, 379});
    EXPECT_EQ(ReadAll(Path), "[Main]\n"
                             "MinimizeOnLoad=0\n"
                             "ShowOnEventIfMinimized=0\n"
                             "CloseOnlyFromTaskBar=1\n"
                             "AskBeforeExitFromProgram=0\n"
                             "SavePosSize=0\n"
                             "Autostart=0\n"
                             "Ascending=0\n"
                             "Descending=0\n"
                             "None=1\n"
                             "ShowAllEvents=0\n"
                             "AutoResize=0\n"
                             "AutoHide=0\n"
                             "[Window]\n"
                             "X=-215\n"
                             "Y=40\n"
                             "Width=219\n"
                             "Height=379\n");
}

TEST(WriteSettings, RoundTripKeepsTheOptionsTheGeometryAndWhatElseTheFileHolds)
{
    QTemporaryDir Dir;
    const QString Path = Dir.path() + QStringLiteral("/to-do.ini");
    // The existing file holds a comment, a key outside the twelve and a whole second section, all
    // of which must survive the rewrite.
    WriteAll(Path, "; my notes\n[Main]\nAutoHide=1\nFutureOption=7\n[Plugin]\nColour=blue\n");
    const TSettings Saved = With({&TSettings::SavePosSize, &TSettings::Descending,
                                  &TSettings::ShowAllEvents, &TSettings::AutoResize});
    const TWindowGeometry Window{0, 120, 250, 600};
    WriteSettings(Path, Saved, Window);
    TSettings Expected = Saved;
    Expected.Window = Window;
    // Reading the file back with SavePosSize on must give the written geometry, not the fallback
    // Current.
    EXPECT_EQ(LoadSettings(Path, Current), Expected);
    const std::string Text = ReadAll(Path);
    for (const char* Kept : {"; my notes\n", "FutureOption=7\n", "[Plugin]\nColour=blue\n"})
        EXPECT_NE(Text.find(Kept), std::string::npos) << Kept;
    // The file had AutoHide=1 and Saved has it off, so the old value must be replaced.
    EXPECT_NE(Text.find("AutoHide=0\n"), std::string::npos);
}

TEST(WriteSettings, AFailedWriteSaysUnableToWriteToTheFullPath)
{
    QTemporaryDir Dir;
    // The directory "gone" is never created, so the file cannot be opened for writing.
    const QString Path = Dir.path() + QStringLiteral("/gone/to-do.ini");
    try {
        WriteSettings(Path, TSettings(), Current);
        // Reached only if WriteSettings returns without throwing.
        FAIL() << "the write succeeded";
    } catch (const EIniWriteError& Error) {
        EXPECT_EQ(std::string(Error.what()), "Unable to write to " + Path.toStdString());
    }
}

struct TReachCase {
    const char* Name;
    TWindowGeometry Saved;
    TWindowGeometry Expected;
};

TEST(ReachableGeometry, OnlyAGeometryOffEveryScreenIsMoved)
{
    // Two screens side by side: 1920 x 1080 with a 40 px panel at the
    // bottom, and 1280 x 1024 to its right.
    const std::vector<QRect> Areas = {QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)};
    // "one pixel on screen": -218 + 219 = 1, so column 0 and row 0 are covered and nothing moves.
    // "touching the left edge": -219 + 219 = 0 covers no column, so X moves to 0. "below the
    // shorter second screen": Y 1030 is past row 1023, so Y becomes 1024 - 379 = 645. "unplugged":
    // X goes to 3200 - 219 = 2981, against the right edge of the second screen. Oversized heights
    // and widths are cut to 1040 and 3200 even when the window is on screen.
    const TReachCase Cases[] = {
        {"on the first screen", {100, 100, 219, 379}, {100, 100, 219, 379}},
        {"across both screens", {1800, 100, 219, 379}, {1800, 100, 219, 379}},
        {"slid out at the left, a 4-pixel strip", {-215, 100, 219, 379}, {-215, 100, 219, 379}},
        {"one pixel on screen", {-218, -378, 219, 379}, {-218, -378, 219, 379}},
        {"in the second screen's bottom pixel row", {2000, 1023, 219, 379}, {2000, 1023, 219, 379}},
        {"below the shorter second screen", {2000, 1030, 219, 379}, {2000, 1024 - 379, 219, 379}},
        {"a third screen to the right, unplugged", {3500, 200, 219, 379}, {3200 - 219, 200, 219, 379}},
        {"far off the left", {-3000, 500, 219, 379}, {0, 500, 219, 379}},
        {"above everything", {400, -900, 219, 379}, {400, 0, 219, 379}},
        {"below the first screen, nearest is it", {300, 1500, 219, 379}, {300, 1040 - 379, 219, 379}},
        {"touching the left edge from outside", {-219, 100, 219, 379}, {0, 100, 219, 379}},
        {"larger than the screen it comes to", {-5000, 0, 2500, 1200}, {0, 0, 1920, 1040}},
        {"on screen, a height typed far too large", {100, 100, 219, 100000}, {100, 100, 219, 1040}},
        {"on screen, wider than both screens", {0, 100, 9000, 379}, {0, 100, 3200, 379}},
    };
    for (const TReachCase& Case : Cases)
        EXPECT_EQ(ReachableGeometry(Case.Saved, Areas), Case.Expected) << Case.Name;
}

TEST(ReachableGeometry, NoScreenKnownKeepsTheGeometry)
{
    const TWindowGeometry Far{-9000, -9000, 219, 379};
    // With no screen area listed there is nothing to move toward, so the geometry comes back
    // unchanged.
    EXPECT_EQ(ReachableGeometry(Far, {}), Far);
}

}   // namespace
