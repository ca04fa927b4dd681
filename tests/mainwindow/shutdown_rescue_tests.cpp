// Rescue files: the tasks a shutdown could not save go beside the task file or
// into the data directory, never over an earlier rescue file, and the next
// start finds them.
#include "shutdown_rescue.h"

#include "task_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary directory, which is removed when the fixture ends.
class RescueTest : public ::testing::Test {
protected:
    // Declared before Dir because members start in declaration order, and Dir reads Temp.path().
    QTemporaryDir Temp;
    std::string Dir = Temp.path().toStdString();
    std::string TaskFile = Dir + "/Events.dat";
    // Ends in a slash because file names are appended to it directly, as in DataDir +
    // "Events.dat.rescue".
    std::string DataDir = Dir + "/data/norvella/";

    std::string At(const std::string& Name) const { return Dir + "/" + Name; }
    // Creates or replaces Path with Bytes, one byte by default; only the name matters to the
    // lookup.
    static void Touch(const std::string& Path, const std::string& Bytes = "x")
    {
        std::ofstream(Path, std::ios::binary) << Bytes;
    }
    // One once-only task whose short text tells the rescue files apart.
    static std::vector<TEventItem> Tasks(const char* Text)
    {
        std::vector<TEventItem> Items(1);
        Items[0].ShortText = Text;
        Items[0].Once = true;
        return Items;
    }
    // Gives the text of the only task, or the count in brackets, so a failed comparison shows how
    // many tasks were read.
    static std::string ShortTextIn(const std::string& Path)
    {
        TLoadReport Report;
        const std::vector<TEventItem> Items = ReadTaskFile(Path, Report);
        return Items.size() == 1 ? Items[0].ShortText : "(" + std::to_string(Items.size()) + " tasks)";
    }
};

TEST_F(RescueTest, TheFirstFreeNameIsTaken)
{
    struct TCase {
        const char* Name;
        std::vector<std::string> Present;
        std::string Expected;
    };
    // The plain ".rescue" name comes first, then the lowest free number from 2: a gap at 2 is
    // filled before 4 is used.
    const TCase Cases[] = {
        {"none yet", {}, "Events.dat.rescue"},
        {"the first is there", {"Events.dat.rescue"}, "Events.dat.rescue-2"},
        {"a gap is used", {"Events.dat.rescue", "Events.dat.rescue-3"}, "Events.dat.rescue-2"},
        {"two are there", {"Events.dat.rescue", "Events.dat.rescue-2"}, "Events.dat.rescue-3"},
    };
    for (const TCase& C : Cases) {
        // A directory of its own for each case, so files touched by earlier cases do not take
        // names.
        QTemporaryDir Case;
        const std::string CaseDir = Case.path().toStdString();
        for (const std::string& Name : C.Present)
            Touch(CaseDir + "/" + Name);
        EXPECT_EQ(FreeRescueName(CaseDir, "Events.dat"), CaseDir + "/" + C.Expected) << C.Name;
    }
    // A dangling link takes its name too: writing there would create the
    // file it points to.
    fs::create_symlink(Dir + "/nowhere", At("Events.dat.rescue"));
    EXPECT_EQ(FreeRescueName(Dir, "Events.dat"), At("Events.dat.rescue-2"));
}

TEST_F(RescueTest, GoesBesideTheTaskFileAndKeepsEarlierRescueFiles)
{
    const TRescueResult First = WriteRescueFile(Tasks("first"), TaskFile, DataDir);
    const TRescueResult Second = WriteRescueFile(Tasks("second"), TaskFile, DataDir);
    EXPECT_EQ(First.Path, At("Events.dat.rescue"));
    EXPECT_EQ(Second.Path, At("Events.dat.rescue-2"));
    EXPECT_TRUE(First.Failures.empty());
    EXPECT_EQ(ShortTextIn(First.Path), "first");
    EXPECT_EQ(ShortTextIn(Second.Path), "second");
    // When the file fits beside the task file, the data directory is not created.
    EXPECT_FALSE(fs::exists(DataDir));
}

TEST_F(RescueTest, GoesToTheDataDirectoryWhenTheTaskFilesDirectoryIsGone)
{
    const std::string Gone = Dir + "/gone/Events.dat";
    const TRescueResult Kept = WriteRescueFile(Tasks("kept"), Gone, DataDir);
    EXPECT_EQ(Kept.Path, DataDir + "Events.dat.rescue");
    // The one failure names the path it tried beside the missing directory first, and the file
    // then went to the data directory.
    ASSERT_EQ(Kept.Failures.size(), 1u);
    EXPECT_NE(Kept.Failures[0].find(Dir + "/gone/Events.dat.rescue"), std::string::npos)
        << Kept.Failures[0];
    EXPECT_EQ(ShortTextIn(Kept.Path), "kept");
    // The directory made for it is the user's alone.
    EXPECT_EQ(fs::status(DataDir).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(RescueTest, NoPlaceLeftIsReportedWithEveryReason)
{
    // A data directory below a plain file cannot be made, not even by root.
    Touch(At("plain"));
    const TRescueResult Kept =
        WriteRescueFile(Tasks("lost"), Dir + "/gone/Events.dat", At("plain") + "/norvella/");
    EXPECT_TRUE(Kept.Path.empty());
    // One failure for the place beside the task file and one for the data directory, and no path
    // at all.
    ASSERT_EQ(Kept.Failures.size(), 2u);
    // The first argument is the original error; the text must add each failure and the task text
    // "lost".
    const std::string Text = ShutdownSaveFailedText("Cannot create file \"x\". Is a directory", Kept);
    for (const std::string& Failure : Kept.Failures)
        EXPECT_NE(Text.find(Failure), std::string::npos) << Text;
    EXPECT_NE(Text.find("lost"), std::string::npos) << Text;
}

TEST_F(RescueTest, FindsEveryRescueFileBesideAndInTheDataDirectoryInOrder)
{
    fs::create_directories(DataDir);
    // Only ".rescue" itself or ".rescue-N" with N from 2 and no leading zero count. Numbers sort
    // by value, so 10 comes after 2, and files beside the task file come before those in the data
    // directory.
    for (const char* Name : {"Events.dat.rescue-10", "Events.dat.rescue", "Events.dat.rescue-2",
                             // not ours
                             "Events.dat.rescued", "Events.dat.rescue-", "Events.dat.rescue-x",
                             "Events.dat.rescue-02", "Events.dat.rescue-1", "Events.dat",
                             "Other.dat.rescue", "Events.dat.rescue.tmp-1"})
        Touch(At(Name));
    Touch(DataDir + "Events.dat.rescue-3");
    const std::vector<std::string> Expected{At("Events.dat.rescue"), At("Events.dat.rescue-2"),
                                            At("Events.dat.rescue-10"),
                                            DataDir + "Events.dat.rescue-3"};
    EXPECT_EQ(FindRescueFiles(TaskFile, DataDir), Expected);
    // The data directory that is the program's directory is looked at once.
    EXPECT_EQ(FindRescueFiles(TaskFile, Dir + "/").size(), 3u);
    // Neither directory exists, which gives an empty list rather than an error.
    EXPECT_TRUE(FindRescueFiles(Dir + "/gone/Events.dat", Dir + "/missing/").empty());
}

TEST_F(RescueTest, TheTextsNameTheFiles)
{
    TRescueResult Kept;
    Kept.Path = At("Events.dat.rescue");
    const std::string Failed = ShutdownSaveFailedText("Cannot create file \"f\". Disk full", Kept);
    // rfind with position 0 checks that the text starts with the error followed by a blank line.
    EXPECT_EQ(Failed.rfind("Cannot create file \"f\". Disk full\n\n", 0), 0u) << Failed;
    EXPECT_NE(Failed.find("\"" + Kept.Path + "\""), std::string::npos) << Failed;
    const std::string Found =
        RescueFilesFoundText(TaskFile, {At("Events.dat.rescue"), DataDir + "Events.dat.rescue"});
    // Each rescue path must stand on a line of its own, between newlines.
    EXPECT_NE(Found.find("\"" + TaskFile + "\""), std::string::npos) << Found;
    EXPECT_NE(Found.find("\n" + At("Events.dat.rescue") + "\n"), std::string::npos) << Found;
    EXPECT_NE(Found.find("\n" + DataDir + "Events.dat.rescue\n"), std::string::npos) << Found;
}

}   // namespace
