// The ini reader and writer: the private-profile reading rules, lines kept
// on write-back, and the whole-file write that leaves the old file intact
// when it fails.
#include "ini_file.h"

#include "store_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

using store_test::ErrorTextOf;
using store_test::ReadBytes;
using store_test::TFileSizeLimit;
using store_test::WriteBytes;

// Piece is appended Times times; zero or a negative count gives an empty string.
std::string Repeat(const std::string& Piece, int Times)
{
    std::string Text;
    for (int i = 0; i < Times; ++i)
        Text += Piece;
    return Text;
}

// 77 is the default passed in, so an Expected of 77 means the value was rejected.
struct TIntegerCase {
    const char* Value;
    int Expected;   // with the default 77
};

class IniInteger : public ::testing::TestWithParam<TIntegerCase> {};

// Each value is read as key X of section Window; the streamed text names the failing line.
TEST_P(IniInteger, ReadsDecimalOrHexElseTheDefault)
{
    const TIntegerCase& Case = GetParam();
    const TIniFile Ini = TIniFile::FromBytes(std::string("[Window]\nX=") + Case.Value + "\n");
    EXPECT_EQ(Ini.ReadInteger("Window", "X", 77), Case.Expected) << "X=" << Case.Value;
}

// Per these cases: blanks around the value are ignored, leading zeros stay decimal, hex takes 0x
// in either case and wraps within 32 bits (0xFFFFFFFF gives -1), while decimal outside int range,
// hex past 32 bits, trailing text, a lone sign or prefix, and a sign apart from its digits all
// give the default.
INSTANTIATE_TEST_SUITE_P(
    Values, IniInteger,
    ::testing::Values(TIntegerCase{"16", 16}, TIntegerCase{"0x10", 16}, TIntegerCase{"0X1f", 31},
                      TIntegerCase{"-40", -40}, TIntegerCase{"+5", 5}, TIntegerCase{"  12  ", 12},
                      TIntegerCase{"007", 7}, TIntegerCase{"2147483647", 2147483647},
                      TIntegerCase{"-2147483648", -2147483647 - 1},
                      TIntegerCase{"0xFFFFFFFF", -1}, TIntegerCase{"0x7fffffff", 2147483647},
                      // not numbers: the default
                      TIntegerCase{"", 77}, TIntegerCase{"yes", 77}, TIntegerCase{"12px", 77},
                      TIntegerCase{"0x", 77}, TIntegerCase{"0xG1", 77}, TIntegerCase{"-", 77},
                      TIntegerCase{"2147483648", 77}, TIntegerCase{"-2147483649", 77},
                      TIntegerCase{"0x100000000", 77}, TIntegerCase{"$10", 77},
                      TIntegerCase{"1.5", 77}, TIntegerCase{"- 5", 77}));

// Line is a whole line placed under [Main]; Default goes to ReadBool.
struct TBoolCase {
    const char* Line;   // in section [Main]
    bool Default;
    bool Expected;
};

class IniBool : public ::testing::TestWithParam<TBoolCase> {};

// Per the cases, the value is read as an integer: any nonzero number, -1 and 0x10 too, is true, 0
// is false, and words such as "yes" or an empty value give the default.
TEST_P(IniBool, ReadsAnIntegerAndAnythingButZeroIsTrue)
{
    const TBoolCase& Case = GetParam();
    const TIniFile Ini = TIniFile::FromBytes(std::string("[Main]\n") + Case.Line + "\n");
    EXPECT_EQ(Ini.ReadBool("Main", "AutoHide", Case.Default), Case.Expected) << Case.Line;
}

INSTANTIATE_TEST_SUITE_P(
    Values, IniBool,
    ::testing::Values(TBoolCase{"AutoHide=1", false, true}, TBoolCase{"AutoHide=0", true, false},
                      TBoolCase{"AutoHide=5", false, true}, TBoolCase{"AutoHide=-1", false, true},
                      TBoolCase{"AutoHide=0x10", false, true},
                      TBoolCase{"AutoHide=yes", false, false},
                      TBoolCase{"AutoHide=yes", true, true}, TBoolCase{"AutoHide=", false, false},
                      TBoolCase{"autohide=1", false, true}, TBoolCase{"Other=1", false, false}));

// Both the section and the key name match without regard to letter case.
TEST(IniRead, SectionsAndKeysIgnoreCase)
{
    const TIniFile Ini = TIniFile::FromBytes("[close FORM]\ncaptionclose=Frage\n");
    EXPECT_EQ(Ini.ReadString("Close form", "CaptionClose", "Qestion"), "Frage");
    EXPECT_EQ(Ini.ReadString("Close Form", "CAPTIONCLOSE", "Qestion"), "Frage");
}

// A missing file is not Unreadable, only empty. "[Other]" has no keys, so its "Key" is not taken
// from [Main].
TEST(IniRead, MissingFileSectionOrKeyGivesTheDefault)
{
    QTemporaryDir Dir;
    const TIniFile Missing((Dir.path() + QStringLiteral("/none.ini")).toStdString());
    EXPECT_FALSE(Missing.Unreadable());
    EXPECT_EQ(Missing.ReadString("Main", "Key", "default"), "default");
    const TIniFile Ini = TIniFile::FromBytes("[Main]\nKey=1\n[Other]\n");
    EXPECT_EQ(Ini.ReadString("Main", "Missing", "d"), "d");
    EXPECT_EQ(Ini.ReadString("Nowhere", "Key", "d"), "d");
    EXPECT_EQ(Ini.ReadString("Other", "Key", "d"), "d");
}

// An empty or all-blank value is a present key and reads as "", never as the default.
TEST(IniRead, AKeyWithAnEmptyValueIsAnEmptyText)
{
    const TIniFile Ini = TIniFile::FromBytes("[Close Form]\nTextClose=\nBlank=   \n");
    EXPECT_TRUE(Ini.ValueExists("Close Form", "TextClose"));
    EXPECT_EQ(Ini.ReadString("Close Form", "TextClose", "Do you want"), "");
    EXPECT_EQ(Ini.ReadString("Close Form", "Blank", "x"), "");
}

// Blanks are trimmed before the quotes come off, so blanks inside a matched pair stay; an
// unmatched or inner quote stays; the value starts after the first '=', so later ones belong to
// it.
TEST(IniRead, ValuesAreTrimmedAndLoseOnePairOfEnclosingQuotes)
{
    const TIniFile Ini = TIniFile::FromBytes("[S]\n"
                                             "  Spaced  =  a  b  \n"
                                             "Double=\"  kept blanks \"\n"
                                             "Single='x'\n"
                                             "Unmatched=\"half\n"
                                             "Inner=say \"hi\"\n"
                                             "Equals=a=b\n");
    EXPECT_EQ(Ini.ReadString("S", "Spaced", ""), "a  b");
    EXPECT_EQ(Ini.ReadString("S", "Double", ""), "  kept blanks ");
    EXPECT_EQ(Ini.ReadString("S", "Single", ""), "x");
    EXPECT_EQ(Ini.ReadString("S", "Unmatched", ""), "\"half");
    EXPECT_EQ(Ini.ReadString("S", "Inner", ""), "say \"hi\"");
    EXPECT_EQ(Ini.ReadString("S", "Equals", ""), "a=b");
}

// The two [Close form] sections merge: B is found in the second one, and only the first A, 1,
// counts.
TEST(IniRead, SectionsOfOneNameAreOneSectionAndTheFirstKeyCounts)
{
    const TIniFile Ini =
        TIniFile::FromBytes("[Close form]\nA=1\nA=2\n[Other]\nB=5\n[Close Form]\nA=3\nB=4\n");
    EXPECT_EQ(Ini.ReadInteger("Close form", "A", 0), 1);
    EXPECT_EQ(Ini.ReadInteger("Close form", "B", 0), 4);
    EXPECT_EQ(Ini.ReadInteger("Other", "B", 0), 5);
}

// The limit counts characters, not bytes: 2047 'a' are kept, a 2048th is dropped, and 3000
// two-byte é become 2047, 4094 bytes, without splitting one.
TEST(IniRead, AtMost2047CharactersOfAValueCountCutOnACharacterBoundary)
{
    const std::string Exact = Repeat("a", 2047);
    const std::string Long = Repeat("\xC3\xA9", 3000);   // é, two bytes each
    const TIniFile Ini =
        TIniFile::FromBytes("[S]\nExact=" + Exact + "\nLonger=" + Exact + "b\nLong=" + Long + "\n");
    EXPECT_EQ(Ini.ReadString("S", "Exact", ""), Exact);
    EXPECT_EQ(Ini.ReadString("S", "Longer", ""), Exact);
    EXPECT_EQ(Ini.ReadString("S", "Long", ""), Repeat("\xC3\xA9", 2047));
}

// A key before any section, a ';' comment, a line without '=' and an empty key name make no keys.
TEST(IniRead, CommentsUnknownLinesAndLinesBeforeAnySectionAreNoKeys)
{
    const TIniFile Ini = TIniFile::FromBytes("Key=outside\n[S]\n; Key=comment\ngarbage line\n"
                                             "=no key\n[T\nKey=in T\n");
    EXPECT_FALSE(Ini.ValueExists("S", "Key"));
    EXPECT_FALSE(Ini.ValueExists("S", ""));
    EXPECT_FALSE(Ini.ValueExists("S", "; Key"));
    // A section line without its closing bracket still opens the section.
    EXPECT_EQ(Ini.ReadString("T", "Key", ""), "in T");
}

// Decoding goes line by line: a line that is valid UTF-8 stays, any other is read as Windows-1252
// and turned into UTF-8, so the BOM does not force UTF-8 on every line.
TEST(IniRead, AFileThatIsNotUtf8IsReadAsWindows1252)
{
    const TIniFile Latin = TIniFile::FromBytes("[Main menu]\nActionsMnu=Op\xE9rations \x80\n");
    EXPECT_EQ(Latin.ReadString("Main menu", "ActionsMnu", ""), "Op\xC3\xA9rations \xE2\x82\xAC");
    const TIniFile Utf8 = TIniFile::FromBytes("[Main menu]\nActionsMnu=Op\xC3\xA9rations\n");
    EXPECT_EQ(Utf8.ReadString("Main menu", "ActionsMnu", ""), "Op\xC3\xA9rations");
    // One line in another code page spoils only itself.
    const TIniFile Mixed = TIniFile::FromBytes(
        "\xEF\xBB\xBF[Main menu]\nAddMnu=Hinzuf\xC3\xBCgen\nCustMnu=Caf\xE9\n");
    EXPECT_EQ(Mixed.ReadString("Main menu", "AddMnu", ""), "Hinzuf\xC3\xBCgen");
    EXPECT_EQ(Mixed.ReadString("Main menu", "CustMnu", ""), "Caf\xC3\xA9");
}

// The BOM is dropped before the first section line, and the '\r' of each line ending is not part
// of the value.
TEST(IniRead, ByteOrderMarkAndWindowsLineEndings)
{
    const TIniFile Ini = TIniFile::FromBytes("\xEF\xBB\xBF[Main]\r\nAutoHide=1\r\nName=x\r\n");
    EXPECT_TRUE(Ini.ReadBool("Main", "AutoHide", false));
    EXPECT_EQ(Ini.ReadString("Main", "Name", ""), "x");
}

// Unwritten text comes back byte for byte. A changed key's line is rewritten with the caller's
// spelling, losing its blanks and trailing comment; a new key goes after its section's last
// non-blank line, a new section at the end, both with the file's \r\n endings.
TEST(IniWrite, KeepsEveryLineItDoesNotChange)
{
    const std::string Before = "; written by hand\r\n"
                               "[Main]\r\n"
                               "MinimizeOnLoad = 1 ; old\r\n"
                               "Unknown=kept\r\n"
                               "not a key line\r\n"
                               "\r\n"
                               "[Plugin]\r\n"
                               "Colour=blue\r\n";
    TIniFile Ini = TIniFile::FromBytes(Before);
    EXPECT_EQ(Ini.Text(), Before);
    Ini.WriteBool("main", "minimizeonload", false);
    Ini.WriteBool("Main", "AutoHide", true);
    Ini.WriteInteger("Window", "X", -4);
    EXPECT_EQ(Ini.Text(), "; written by hand\r\n"
                          "[Main]\r\n"
                          "minimizeonload=0\r\n"
                          "Unknown=kept\r\n"
                          "not a key line\r\n"
                          "AutoHide=1\r\n"
                          "\r\n"
                          "[Plugin]\r\n"
                          "Colour=blue\r\n"
                          "[Window]\r\n"
                          "X=-4\r\n");
}

// B exists only in the second [main], where reading finds it, so it changes there; the new C goes
// into the first section of that name.
TEST(IniWrite, ChangesAKeyWhereReadingFindsItAndAddsToTheFirstSection)
{
    TIniFile Ini = TIniFile::FromBytes("[Main]\nA=1\n[Window]\n[main]\nB=2\n");
    Ini.WriteInteger("Main", "B", 3);
    Ini.WriteInteger("Main", "C", 4);
    EXPECT_EQ(Ini.Text(), "[Main]\nA=1\nC=4\n[Window]\n[main]\nB=3\n");
}

// The missing line break is added only when a key is written after the last line.
TEST(IniWrite, AFileWithoutAFinalLineBreakGetsOneWhenAKeyIsAddedAtItsEnd)
{
    TIniFile Ini = TIniFile::FromBytes("[Main]\nA=1");
    EXPECT_EQ(Ini.Text(), "[Main]\nA=1");
    Ini.WriteInteger("Main", "B", 2);
    EXPECT_EQ(Ini.Text(), "[Main]\nA=1\nB=2\n");
}

// A line break inside a value becomes a space; the whole text is written as UTF-8, so the
// Windows-1252 line is re-encoded too, and the BOM stays.
TEST(IniWrite, ValuesAreWrittenOnOneLineAsUtf8)
{
    TIniFile Ini = TIniFile::FromBytes("\xEF\xBB\xBF[S]\nOld=Fen\xEAtre\n");
    Ini.WriteString("S", "New", "two\nlines");
    EXPECT_EQ(Ini.Text(), "\xEF\xBB\xBF[S]\nOld=Fen\xC3\xAAtre\nNew=two lines\n");
}

// A file that does not exist starts empty; sections follow the order they were first written, with
// \n endings as there are no old lines.
TEST(IniWrite, WritesTheWholeFileAndCreatesIt)
{
    QTemporaryDir Dir;
    const std::string Path = (Dir.path() + QStringLiteral("/to-do.ini")).toStdString();
    TIniFile Ini(Path);
    Ini.WriteBool("Main", "AutoHide", true);
    Ini.WriteInteger("Window", "X", 16);
    Ini.UpdateFile();
    EXPECT_EQ(ReadBytes(Path), "[Main]\nAutoHide=1\n[Window]\nX=16\n");
    const TIniFile Again(Path);
    EXPECT_TRUE(Again.ReadBool("Main", "AutoHide", false));
    EXPECT_EQ(Again.ReadInteger("Window", "X", 0), 16);
}

// Writing through a link replaces the target's contents: the link stays a link and the target
// keeps mode 0600.
TEST(IniWrite, KeepsThePermissionsAndALinkOfTheFileItReplaces)
{
    QTemporaryDir Dir;
    const std::string Target = (Dir.path() + QStringLiteral("/real.ini")).toStdString();
    const std::string Link = (Dir.path() + QStringLiteral("/to-do.ini")).toStdString();
    WriteBytes(Target, "[Main]\n");
    ::chmod(Target.c_str(), 0600);
    std::filesystem::create_symlink(Target, Link);
    TIniFile Ini(Link);
    Ini.WriteBool("Main", "AutoHide", true);
    Ini.UpdateFile();
    EXPECT_TRUE(std::filesystem::is_symlink(Link));
    EXPECT_EQ(ReadBytes(Target), "[Main]\nAutoHide=1\n");
    struct stat St {};
    ASSERT_EQ(::stat(Target.c_str(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0600u);
}

TEST(IniWrite, AFailedWriteSaysUnableToWriteAndLeavesTheOldFile)
{
    QTemporaryDir Dir;
    const std::string Path = (Dir.path() + QStringLiteral("/to-do.ini")).toStdString();
    const std::string Old = "[Main]\nAutoHide=0\n";
    WriteBytes(Path, Old);
    TIniFile Ini(Path);
    // Fifty keys make a text far longer than the 40-byte limit, so the write fails partway.
    for (int i = 0; i < 50; ++i)
        Ini.WriteInteger("Main", "Key" + std::to_string(i), i);
    {
        // The limit lasts only for this scope, so the checks below read the file without it.
        const TFileSizeLimit Limit(40);
        EXPECT_EQ(ErrorTextOf<EIniWriteError>([&] { Ini.UpdateFile(); }),
                  "Unable to write to " + Path);
    }
    EXPECT_EQ(ReadBytes(Path), Old);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.path().toStdString()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(IniWrite, AMissingDirectoryIsReportedWithTheFullPath)
{
    QTemporaryDir Dir;
    const std::filesystem::path Cwd = std::filesystem::current_path();
    // The working directory is the empty temporary one, so "missing" does not exist and the path
    // stays relative.
    std::filesystem::current_path(Dir.path().toStdString());
    TIniFile Ini("missing/to-do.ini");
    Ini.WriteBool("Main", "AutoHide", true);
    try {
        Ini.UpdateFile();
        ADD_FAILURE() << "the write succeeded";
    } catch (const EIniWriteError& Error) {
        // A relative path is reported as an absolute one, resolved against the working directory.
        EXPECT_EQ(std::string(Error.what()),
                  "Unable to write to " + (std::filesystem::current_path() / "missing/to-do.ini").string());
    }
    // Restores the working directory for the tests that follow.
    std::filesystem::current_path(Cwd);
}

TEST(IniWrite, AFileThatCouldNotBeReadIsNotReplaced)
{
    // Too large to be an ini file of ours: read as empty, and what could not
    // be read is not replaced by what little is known of it.
    QTemporaryDir Dir;
    const std::string Path = (Dir.path() + QStringLiteral("/to-do.ini")).toStdString();
    // Header plus MaxFileBytes filler is over the limit by the header's length.
    const std::string Big = "[Main]\nAutoHide=1\n" + std::string(TIniFile::MaxFileBytes, ';');
    WriteBytes(Path, Big);
    TIniFile Ini(Path);
    EXPECT_TRUE(Ini.Unreadable());
    EXPECT_FALSE(Ini.ReadBool("Main", "AutoHide", false));
    Ini.WriteBool("Main", "AutoHide", false);
    // UpdateFile throws rather than overwrite the unread file, and its bytes stay as they were.
    EXPECT_THROW(Ini.UpdateFile(), EIniWriteError);
    EXPECT_EQ(ReadBytes(Path), Big);
}

}   // namespace
