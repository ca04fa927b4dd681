// The task file: its exact byte layout, damaged files, and saves that can
// neither lose nor half-write the user's tasks.
#include "core.h"
#include "file_io.h"

#include "allocation_watch.h"
#include "store_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <limits>
#include <cstring>
#include <memory>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using store_test::At;
using store_test::ErrorTextOf;
using store_test::Le32;
using store_test::LeDouble;
using store_test::OnceTask;
using store_test::ReadBytes;
using store_test::TFileSizeLimit;
using store_test::TScratchDir;
using store_test::WeeklyTask;
using store_test::WriteBytes;

// Flag bytes Once .. AlertPending.
std::string Flags(std::initializer_list<int> Bytes) {
    std::string s;
    for (const int b : Bytes) s += static_cast<char>(b);
    return s;
}

const TDateTime Deadline = At(2026, 12, 14, 9);
const TDateTime Start = At(2026, 12, 1, 8, 30);

TEST(TaskFileLayout, EmptyTextsTakeThirtySevenBytes) {
    TEventItem item = OnceTask("", Deadline, Start);
    item.AlertPending = false;
    const std::string bytes = SerializeTaskFile({item});
    EXPECT_EQ(bytes.size(), 37u);
    EXPECT_EQ(bytes, LeDouble(Deadline) + LeDouble(Start) + Le32(0) + Le32(0) +
                         Flags({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(TaskFileLayout, FieldsInOrder) {
    TEventItem item = WeeklyTask(std::string(50, 's'), Deadline, Start, {7, 1, 6}, true);
    item.LongText = {"ab", ""};
    item.IsOld = true;
    item.DisplayFormat = dfMonths;
    const std::string expected = LeDouble(Deadline) + LeDouble(Start) + Le32(50) +
                                 std::string(50, 's') + Le32(2) + Le32(2) + "ab" + Le32(0) +
                                 Flags({0, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 3, 1});
    EXPECT_EQ(SerializeTaskFile({item}), expected);
    EXPECT_EQ(RecordSize(item), expected.size());
}

TEST(TaskFileLayout, TextsAreStoredAsUtf8AndOldBytesReadAsWindows1252) {
    TEventItem item = OnceTask("Caf\xc3\xa9", Deadline, Start);
    EXPECT_EQ(SerializeTaskFile({item}).substr(16, 9), Le32(5) + "Caf\xc3\xa9");
    const std::string old = LeDouble(Deadline) + LeDouble(Start) + Le32(4) + "Caf\xe9" + Le32(1) +
                            Le32(3) + "\x80\x31\x30" + Flags({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    TLoadReport report;
    const auto items = ParseTaskFile(old, report);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].ShortText, "Caf\xc3\xa9");
    EXPECT_EQ(items[0].LongText, (std::vector<std::string>{"\xe2\x82\xac" "10"}));
}

TEST(TaskFileLayout, LongShortTextLoadsItsFirstFiftyCharacters) {
    const std::string bytes = LeDouble(Deadline) + LeDouble(Start) + Le32(60) +
                              std::string(50, 'a') + std::string(10, 'b') + Le32(1) + Le32(4) +
                              "line" + Flags({0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 1});
    TLoadReport report;
    const auto items = ParseTaskFile(bytes, report);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(report.Complete);
    EXPECT_EQ(items[0].ShortText, std::string(50, 'a'));
    EXPECT_EQ(items[0].LongText, (std::vector<std::string>{"line"}));
    EXPECT_TRUE(items[0].Monday);
    EXPECT_EQ(items[0].DisplayFormat, dfDays);
}

TEST(TaskFile, SaveAndLoadGiveTheSameRecords) {
    TScratchDir dir;
    std::vector<TEventItem> saved;
    {
        CEvent events(dir.Dir());
        events.Add(OnceTask("first", Deadline, Start));
        TEventItem weekly = WeeklyTask("weekly \xe2\x82\xac", Deadline + 3, Start, {2, 4}, true);
        weekly.LongText = {"one", "", "three"};
        events.Add(weekly);
        events.Add(OnceTask("", Deadline - 3, Start));
        events.SetDisplayFormat(1, dfYears);
        TWalkItem row;
        while (events.NextItem(Deadline - 1, true, row)) {
        }   // the first record falls due: its alert flag clears
        events.Save();
        saved = events.GetItems();
        EXPECT_FALSE(saved[0].AlertPending);
    }
    CEvent loaded(dir.Dir() + "/");
    EXPECT_EQ(loaded.GetItems(), saved);
    EXPECT_TRUE(loaded.LoadReport().Complete);
    EXPECT_EQ(loaded.GetDisplayFormat(1), dfYears);
}

TEST(TaskFile, MissingAndZeroLengthFilesGiveAnEmptyList) {
    TScratchDir dir;
    {
        CEvent missing(dir.Dir());
        EXPECT_EQ(missing.GetCount(true, Deadline), 0);
        EXPECT_FALSE(missing.LoadReport().Exists);
    }
    WriteBytes(dir.File(), "");
    CEvent empty(dir.Dir());
    EXPECT_EQ(empty.GetCount(true, Deadline), 0);
    EXPECT_TRUE(empty.LoadReport().Exists);
    EXPECT_TRUE(empty.LoadReport().Complete);
}

TEST(TaskFile, SavingAnEmptyListEmptiesTheFile) {
    TScratchDir dir;
    WriteBytes(dir.File(), SerializeTaskFile({OnceTask("removed", Deadline, Start)}));
    {
        CEvent events(dir.Dir());
        ASSERT_TRUE(events.Delete(0));
        events.Save();
    }
    EXPECT_EQ(ReadBytes(dir.File()), "");
    CEvent again(dir.Dir());
    EXPECT_EQ(again.GetCount(true, Deadline), 0);
}

// Two whole records, and every way of cutting the file short or lying about a
// length.
class DamagedFile : public ::testing::Test {
protected:
    void SetUp() override {
        first = OnceTask("first", Deadline, Start);
        first.LongText = {"a", "bc"};
        second = WeeklyTask("second", Deadline + 1, Start, {3});
        whole = SerializeTaskFile({first, second});
        secondAt = RecordSize(first);
    }
    TEventItem first, second;
    std::string whole;
    std::size_t secondAt = 0;
};

TEST_F(DamagedFile, EveryCutLoadsTheWholeRecordsBeforeIt) {
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        SCOPED_TRACE(size);
        TLoadReport report;
        const auto items = ParseTaskFile(whole.substr(0, size), report);
        const bool boundary = size == 0 || size == secondAt || size == whole.size();
        EXPECT_EQ(report.Complete, boundary);
        const std::size_t expected = size < secondAt ? 0 : size < whole.size() ? 1 : 2;
        ASSERT_EQ(items.size(), expected);
        EXPECT_EQ(report.Records, expected);
        EXPECT_EQ(report.Bytes, size);
        if (expected >= 1) {
            EXPECT_EQ(items[0], first);
        }
        if (!boundary) {
            EXPECT_EQ(report.DamageOffset, size < secondAt ? 0u : secondAt);
            EXPECT_FALSE(report.Reason.empty());
        }
    }
}

TEST_F(DamagedFile, ImplausibleLengthsStopTheLoadWithoutAllocating) {
    constexpr std::size_t Padding = 1 << 20;
    // Offsets inside the second record: short text length at 16, line count
    // at 20 + L, first line length at 24 + L.
    const std::size_t shortLength = secondAt + 16;
    const std::size_t lineCount = shortLength + 4 + second.ShortText.size();
    std::string withLine = SerializeTaskFile({first, [&] {
        TEventItem s = second;
        s.LongText = {"xyz"};
        return s;
    }()});
    const struct {
        std::string Bytes;
        const char* Case;
    } cases[] = {
        {whole.substr(0, shortLength) + Le32(0x7fffffff) + whole.substr(shortLength + 4), "huge L"},
        {whole.substr(0, lineCount) + Le32(0x7fffffff) + whole.substr(lineCount + 4), "huge C"},
        {withLine.substr(0, lineCount + 4) + Le32(0x7ffffff0) + withLine.substr(lineCount + 8), "huge n"},
        // Counts the rest of the file could hold, but the record never ends.
        {whole.substr(0, lineCount) + Le32(Padding / 4) + std::string(Padding, '\0'),
         "a line count filling the file, and no flags"},
        {whole.substr(0, lineCount) + Le32(Padding / 4) + Le32(0x7ffffff0) +
             std::string(Padding - 4, '\0'),
         "a line count filling the file, then a huge n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TLoadReport report;
        std::size_t allocated = 0;
        const auto items =
            store_test::Watched(allocated, [&] { return ParseTaskFile(c.Bytes, report); });
        // The whole first record and the report's reason; nothing for the
        // damaged record, whatever it claims.
        EXPECT_LE(allocated, 1024u);
        EXPECT_LE(allocated, std::max<std::size_t>(c.Bytes.size(), 1024u));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0], first);
        EXPECT_FALSE(report.Complete);
        EXPECT_EQ(report.DamageOffset, secondAt);
        EXPECT_FALSE(report.Reason.empty());
    }
}

// Stored files may hold lengths of 0 or less: they read nothing (no
// characters, no lines, an empty line), and the load goes on with the next
// field and the records after it.
TEST_F(DamagedFile, NonPositiveLengthsReadNothingAndTheLoadGoesOn) {
    const std::string head = LeDouble(Deadline) + LeDouble(Start);
    const std::string flags = Flags({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1});
    TEventItem plain = OnceTask("", Deadline, Start);
    plain.DisplayFormat = dfDays;
    const auto withLines = [&](std::vector<std::string> Lines) {
        TEventItem item = plain;
        item.LongText = std::move(Lines);
        return item;
    };
    const std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    const struct {
        std::string Record;
        TEventItem Expected;
        const char* Case;
    } cases[] = {
        {head + Le32(0) + Le32(0) + flags, plain, "L = 0, C = 0"},
        {head + Le32(-1) + Le32(0) + flags, plain, "L = -1"},
        {head + Le32(Min) + Le32(0) + flags, plain, "L = INT_MIN"},
        {head + Le32(0) + Le32(-5) + flags, plain, "C = -5"},
        {head + Le32(0) + Le32(Min) + flags, plain, "C = INT_MIN"},
        {head + Le32(0) + Le32(2) + Le32(-3) + Le32(2) + "ab" + flags, withLines({"", "ab"}),
         "n = -3, then a line"},
        {head + Le32(0) + Le32(2) + Le32(Min) + Le32(0) + flags, withLines({"", ""}),
         "n = INT_MIN, then n = 0"},
        {head + Le32(-7) + Le32(-1) + flags, plain, "L and C negative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TLoadReport report;
        const auto items = ParseTaskFile(c.Record + whole, report);
        EXPECT_TRUE(report.Complete) << report.Reason;
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0], c.Expected);
        EXPECT_EQ(items[1], first);
        EXPECT_EQ(items[2], second);
        // At the end of the file, too.
        const auto last = ParseTaskFile(whole + c.Record, report);
        EXPECT_TRUE(report.Complete) << report.Reason;
        ASSERT_EQ(last.size(), 3u);
        EXPECT_EQ(last[2], c.Expected);
    }
    // A negative length does not excuse a record that ends too soon.
    TLoadReport report;
    const auto cut = ParseTaskFile(whole + head + Le32(-1) + Le32(-1) + flags.substr(1), report);
    EXPECT_FALSE(report.Complete);
    EXPECT_EQ(report.DamageOffset, whole.size());
    EXPECT_EQ(cut.size(), 2u);
}

TEST_F(DamagedFile, FirstSaveKeepsTheDamagedOriginal) {
    TScratchDir dir;
    const std::string damaged = whole.substr(0, whole.size() - 3);
    WriteBytes(dir.File(), damaged);
    {
        CEvent events(dir.Dir());
        EXPECT_FALSE(events.LoadReport().Complete);
        EXPECT_EQ(events.GetCount(true, Deadline), 1);
        events.Save();
        EXPECT_EQ(ReadBytes(dir.File("Events.dat.damaged")), damaged);
        EXPECT_EQ(ReadBytes(dir.File()), SerializeTaskFile({first}));
        events.Add(OnceTask("more", Deadline, Start));
        events.Save();   // kept once only
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("Events.dat.damaged-2")));
    EXPECT_EQ(ReadBytes(dir.File("Events.dat.damaged")), damaged);
}

TEST_F(DamagedFile, AnEarlierKeptCopyIsNotOverwritten) {
    TScratchDir dir;
    WriteBytes(dir.File("Events.dat.damaged"), "older damage");
    WriteBytes(dir.File(), whole.substr(0, 5));
    {
        CEvent events(dir.Dir());
        events.Save();
    }
    EXPECT_EQ(ReadBytes(dir.File("Events.dat.damaged")), "older damage");
    EXPECT_EQ(ReadBytes(dir.File("Events.dat.damaged-2")), whole.substr(0, 5));
    EXPECT_EQ(ReadBytes(dir.File()), "");
}

// Events.dat as a symbolic link to a damaged file: the save replaces the
// file the link points to, so the damaged bytes must be kept apart from it,
// beside the link, with the file's own permissions (not the link's 0777).
TEST_F(DamagedFile, ALinkedDamagedFileIsKeptBeforeItsTargetIsReplaced) {
    TScratchDir dir;
    // The target on the same file system (kept by a hard link) and, when
    // /dev/shm is another file system, on that one (kept by a copy).
    std::vector<std::filesystem::path> targets = {dir.Path / "synced" / "tasks.dat"};
    std::filesystem::path elsewhere;
    struct stat here {}, shm {};
    if (::stat(dir.Dir().c_str(), &here) == 0 && ::stat("/dev/shm", &shm) == 0 &&
        here.st_dev != shm.st_dev) {
        std::string pattern = "/dev/shm/norvella-store-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            elsewhere = pattern;
            targets.push_back(elsewhere / "tasks.dat");
        }
    }
    const std::string damaged = whole.substr(0, whole.size() - 3);
    for (const auto& target : targets) {
        SCOPED_TRACE(target.string());
        std::filesystem::create_directories(target.parent_path());
        WriteBytes(target.string(), damaged);
        ::chmod(target.c_str(), 0640);
        std::filesystem::remove(dir.File());
        std::filesystem::remove(dir.File("Events.dat.damaged"));
        std::filesystem::create_symlink(target, dir.File());
        {
            CEvent events(dir.Dir());
            ASSERT_FALSE(events.LoadReport().Complete);
            events.Save();
        }
        EXPECT_TRUE(std::filesystem::is_symlink(dir.File()));
        EXPECT_EQ(ReadBytes(target.string()), SerializeTaskFile({first}));
        EXPECT_FALSE(std::filesystem::is_symlink(dir.File("Events.dat.damaged")));
        EXPECT_EQ(ReadBytes(dir.File("Events.dat.damaged")), damaged);
        struct stat kept {};
        ASSERT_EQ(::stat(dir.File("Events.dat.damaged").c_str(), &kept), 0);
        EXPECT_EQ(kept.st_mode & 07777, 0640u);
    }
    if (!elsewhere.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(elsewhere, ec);
    }
}

TEST(TaskFile, AFileThatCannotBeReadIsNeverReplacedUnkept) {
    TScratchDir dir;
    // A directory where the file should be: it can be neither read nor kept.
    std::filesystem::create_directory(dir.File());
    WriteBytes(dir.File() + "/inside", "x");
    CEvent events(dir.Dir());
    EXPECT_TRUE(events.LoadReport().Exists);
    EXPECT_FALSE(events.LoadReport().Readable);
    EXPECT_NE(events.LoadReport().Reason.find("Cannot open file \"" + dir.File() + "\". "),
              std::string::npos);
    events.Add(OnceTask("new", Deadline, Start));
    EXPECT_THROW(events.Save(), EFileError);
    EXPECT_EQ(ReadBytes(dir.File() + "/inside"), "x");
    EXPECT_EQ(events.GetCount(true, Deadline), 1);
    // The error names the file that could not be read, not the copy.
    EXPECT_EQ(ErrorTextOf<EFileError>([&] { events.Save(); }),
              "Cannot open file \"" + dir.File() + "\". " + std::strerror(EISDIR));
}

// A task file that is a link leading round in a circle cannot be read; it
// must not block every save for the rest of the run either.
TEST(TaskFile, ALinkInACircleIsKeptAsideAndReplaced) {
    TScratchDir dir;
    std::filesystem::create_symlink("Events.dat", dir.File());
    CEvent events(dir.Dir());
    EXPECT_FALSE(events.LoadReport().Readable);
    events.Add(OnceTask("new", Deadline, Start));
    EXPECT_NO_THROW(events.Save());
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File() + ".damaged"));
    EXPECT_EQ(std::filesystem::read_symlink(dir.File() + ".damaged"), "Events.dat");
    CEvent loaded(dir.Dir());
    EXPECT_EQ(loaded.GetCount(true, Deadline), 1);
}

TEST(TaskFile, AnOversizedFileIsRefusedUnreadAndKeptAside) {
    TScratchDir dir;
    // A sparse file just over the limit: no disk space, no reading.
    {
        WriteBytes(dir.File(), SerializeTaskFile({OnceTask("first", Deadline, Start)}));
        std::filesystem::resize_file(dir.File(), MaxTaskFileBytes + 1);
    }
    {
        std::size_t allocated = 0;
        const auto events =
            store_test::Watched(allocated, [&] { return std::make_unique<CEvent>(dir.Dir()); });
        EXPECT_LT(allocated, 4096u);
        EXPECT_TRUE(events->LoadReport().Exists);
        EXPECT_FALSE(events->LoadReport().Readable);
        EXPECT_EQ(events->LoadReport().Reason,
                  "Cannot open file \"" + dir.File() + "\". " + std::strerror(EFBIG) +
                      " (more than 256 MiB)");
        EXPECT_EQ(events->GetCount(true, Deadline), 0);
        events->Add(OnceTask("new", Deadline, Start));
        events->Save();
    }
    // The oversized file is kept whole beside the new one.
    EXPECT_EQ(std::filesystem::file_size(dir.File("Events.dat.damaged")), MaxTaskFileBytes + 1);
    ASSERT_LT(std::filesystem::file_size(dir.File()), 1024u);
    EXPECT_EQ(ReadBytes(dir.File()), SerializeTaskFile({OnceTask("new", Deadline, Start)}));
}

TEST(TaskFile, RunningOutOfMemoryWhileLoadingIsReportedNotThrown) {
    TScratchDir dir;
    std::vector<TEventItem> records;
    for (int i = 0; i < 200; ++i) records.push_back(OnceTask("task " + std::to_string(i), Deadline + i, Start));
    const std::string bytes = SerializeTaskFile(records);
    WriteBytes(dir.File(), bytes);
    {
        std::unique_ptr<CEvent> events;
        {
            const store_test::TAllocationWatch watch(1024);   // nothing larger can be had
            EXPECT_NO_THROW(events = std::make_unique<CEvent>(dir.Dir()));
        }
        ASSERT_NE(events, nullptr);
        EXPECT_FALSE(events->LoadReport().Readable);
        EXPECT_EQ(events->LoadReport().Reason,
                  "Cannot open file \"" + dir.File() + "\". " + std::strerror(ENOMEM));
        EXPECT_EQ(events->GetCount(true, Deadline), 0);
        events->Save();   // the unread file is kept before it is replaced
    }
    EXPECT_EQ(ReadBytes(dir.File("Events.dat.damaged")), bytes);
    EXPECT_EQ(ReadBytes(dir.File()), "");
}

TEST(TaskFileSave, ACreateFailureRaisesTheFileErrorAndKeepsTheList) {
    TScratchDir dir;
    CEvent events(dir.Dir() + "/missing-directory");
    events.Add(OnceTask("task", Deadline, Start));
    const auto before = events.GetItems();
    EXPECT_EQ(ErrorTextOf<EFileError>([&] { events.Save(); }),
              "Cannot create file \"" + dir.Dir() + "/missing-directory/Events.dat\". " +
                  std::strerror(ENOENT));
    EXPECT_EQ(events.GetItems(), before);
}

TEST(TaskFileSave, AWriteThatFailsPartWayLeavesTheOldFileAsItWas) {
    TScratchDir dir;
    const std::string old = SerializeTaskFile({OnceTask("old", Deadline, Start)});
    WriteBytes(dir.File(), old);
    CEvent events(dir.Dir());
    for (int i = 0; i < 100; ++i) events.Add(OnceTask("task " + std::to_string(i), Deadline + i, Start));
    const auto before = events.GetItems();
    {
        const TFileSizeLimit limit(1000);
        EXPECT_EQ(ErrorTextOf<EFileError>([&] { events.Save(); }),
                  "Cannot create file \"" + dir.File() + "\". " + std::strerror(EFBIG));
    }
    EXPECT_EQ(ReadBytes(dir.File()), old);
    EXPECT_EQ(events.GetItems(), before);
    // No temporary file is left behind.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
    events.Save();   // and the next save, with room again, succeeds
    EXPECT_EQ(ReadBytes(dir.File()), SerializeTaskFile(before));
}

TEST(TaskFileSave, KeepsThePermissionsOfTheReplacedFile) {
    TScratchDir dir;
    WriteBytes(dir.File(), "");
    ::chmod(dir.File().c_str(), 0600);
    {
        CEvent events(dir.Dir());
        events.Add(OnceTask("private", Deadline, Start));
        events.Save();
    }
    struct stat st {};
    ASSERT_EQ(::stat(dir.File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(TaskFileSave, ARenameThatFailsLeavesNothingBehind) {
    TScratchDir dir;
    std::filesystem::create_directory(dir.File());
    WriteBytes(dir.File() + "/inside", "x");
    EXPECT_THROW(WriteTaskFile(dir.File(), {OnceTask("t", Deadline, Start)}), EFileError);
    EXPECT_EQ(ReadBytes(dir.File() + "/inside"), "x");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(TaskFileSave, ALinkedTaskFileIsWrittenWhereItPoints) {
    TScratchDir dir;
    std::filesystem::create_directory(dir.File("synced"));
    WriteBytes(dir.File("synced/tasks.dat"), "");
    std::filesystem::create_symlink(dir.File("synced/tasks.dat"), dir.File());
    {
        CEvent events(dir.Dir());
        events.Add(OnceTask("linked", Deadline, Start));
        events.Save();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File()));
    EXPECT_EQ(ReadBytes(dir.File("synced/tasks.dat")),
              SerializeTaskFile({OnceTask("linked", Deadline, Start)}));
}

// A link to a file that is not there (a drive not mounted yet, a file not
// made yet): the save writes where the link points or fails, and the link
// stays.
TEST(TaskFileSave, ALinkToAFileThatIsNotThereStaysALink) {
    for (const bool directoryThere : {true, false}) {
        SCOPED_TRACE(directoryThere ? "directory there" : "directory missing");
        TScratchDir dir;
        if (directoryThere) std::filesystem::create_directory(dir.File("drive"));
        std::filesystem::create_symlink("drive/tasks.dat", dir.File());
        CEvent events(dir.Dir());
        events.Add(OnceTask("linked", Deadline, Start));
        if (directoryThere) {
            EXPECT_NO_THROW(events.Save());
            EXPECT_EQ(ReadBytes(dir.File("drive/tasks.dat")),
                      SerializeTaskFile({OnceTask("linked", Deadline, Start)}));
        } else {
            EXPECT_THROW(events.Save(), EFileError);
        }
        EXPECT_TRUE(std::filesystem::is_symlink(dir.File()));
        EXPECT_EQ(std::filesystem::read_symlink(dir.File()), "drive/tasks.dat");
    }
}

// Shutdown saves once and then releases the list: the release must not
// write the same file a second time, but must write a change made after the
// last save, and must put the tasks back when the file went away or was
// replaced meanwhile.
TEST(TaskFileSave, ReleaseWritesOnlyWhatTheFileDoesNotHold) {
    const auto inode = [](const std::string& Path) {
        struct stat st {};
        return ::stat(Path.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const std::string saved = SerializeTaskFile({OnceTask("saved", Deadline, Start)});
    struct TCase {
        const char* Name;
        std::function<void(CEvent&, const std::string& File)> AfterSave;
        bool Rewritten;
    };
    const TCase cases[] = {
        {"nothing changed", [](CEvent&, const std::string&) {}, false},
        {"the list changed",
         [](CEvent& Events, const std::string&) { Events.SetDisplayFormat(0, dfDays); }, true},
        {"the file was removed",
         [](CEvent&, const std::string& File) { std::filesystem::remove(File); }, true},
        {"the file was replaced",
         [](CEvent&, const std::string& File) { WriteBytes(File, "something else"); }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScratchDir dir;
        ino_t written = 0;
        {
            CEvent events(dir.Dir());
            events.Add(OnceTask("saved", Deadline, Start));
            events.Save();
            EXPECT_TRUE(events.MatchesLastSave());
            c.AfterSave(events, dir.File());
            EXPECT_EQ(events.MatchesLastSave(), !c.Rewritten);
            written = inode(dir.File());
        }
        // Every save writes a new file and renames it into place.
        EXPECT_EQ(inode(dir.File()) != written, c.Rewritten);
        CEvent loaded(dir.Dir());
        ASSERT_EQ(loaded.GetCount(true, Deadline), 1);
        EXPECT_EQ(loaded.GetItems()[0].ShortText, "saved");
    }
}

// A task file the user made read-only is refused, as a file that cannot be
// created is, and stays as it is; so does a linked one.
TEST(TaskFileSave, AReadOnlyTaskFileIsRefusedAndKept) {
    const struct {
        const char* Name;
        mode_t Mode;
        bool Linked;
    } cases[] = {
        {"0444", 0444, false},
        {"0400", 0400, false},
        {"0444 behind a link", 0444, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TScratchDir dir;
        const std::string old = SerializeTaskFile({OnceTask("old", Deadline, Start)});
        const std::string file = c.Linked ? dir.File("tasks.dat") : dir.File();
        WriteBytes(file, old);
        ASSERT_EQ(::chmod(file.c_str(), c.Mode), 0);
        if (c.Linked) std::filesystem::create_symlink("tasks.dat", dir.File());
        {
            CEvent events(dir.Dir());
            events.Add(OnceTask("new", Deadline + 1, Start));
            const auto before = events.GetItems();
            EXPECT_EQ(ErrorTextOf<EFileError>([&] { events.Save(); }),
                      "Cannot create file \"" + dir.File() + "\". " + std::strerror(EACCES));
            EXPECT_EQ(events.GetItems(), before);
        }   // the release's own save is refused as well
        EXPECT_EQ(ReadBytes(file), old);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.Mode);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path),
                                std::filesystem::directory_iterator()),
                  c.Linked ? 2 : 1);   // no temporary file left behind
        // Made writable again, it is saved as usual.
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        CEvent again(dir.Dir());
        again.Add(OnceTask("new", Deadline + 1, Start));
        again.Save();
        EXPECT_EQ(again.GetCount(true, Deadline), 2);
        EXPECT_EQ(ReadBytes(file), SerializeTaskFile(again.GetItems()));
    }
}

// Saves that crash half-way leave their temporary file; the next start
// removes it unless a running program is still writing it, and never
// touches anything else.
class StaleTemporaries : public ::testing::Test {
protected:
    // Holds the lock a running save holds on its temporary file.
    struct TRunningSave {
        explicit TRunningSave(const std::string& Path)
            : Fd(::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644)) {
            EXPECT_GE(Fd, 0);
            EXPECT_EQ(::flock(Fd, LOCK_EX | LOCK_NB), 0);
        }
        ~TRunningSave() { ::close(Fd); }
        TRunningSave(const TRunningSave&) = delete;
        TRunningSave& operator=(const TRunningSave&) = delete;
        int Fd;
    };
    TScratchDir Dir;
};

TEST_F(StaleTemporaries, ASaveKilledHalfWayLeavesAFileTheNextStartRemoves) {
    const std::string old = SerializeTaskFile({OnceTask("old", Deadline, Start)});
    WriteBytes(Dir.File(), old);
    std::vector<TEventItem> many;
    for (int i = 0; i < 2000; ++i) many.push_back(OnceTask("task " + std::to_string(i), Deadline + i, Start));
    // A child saves with a file size limit and the default action of
    // SIGXFSZ: it dies in the middle of writing, as in a crash.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit {};
        limit.rlim_cur = limit.rlim_max = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
        try {
            WriteTaskFile(Dir.File(), many);
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(Dir.Path)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1], "Events.dat.tmp-" + std::to_string(child) + "-0");
    EXPECT_EQ(std::filesystem::file_size(Dir.Path / left[1]), 4096u);

    CEvent events(Dir.Dir());
    EXPECT_EQ(events.GetCount(true, Deadline), 1);
    EXPECT_FALSE(std::filesystem::exists(Dir.Path / left[1]));
    EXPECT_EQ(ReadBytes(Dir.File()), old);
}

TEST_F(StaleTemporaries, OnlyUnlockedFilesOfOurOwnNamingAreRemoved) {
    const std::vector<std::string> stale = {
        "Events.dat.tmp-12345-0",        "Events.dat.tmp-1-99",
        "Events.dat.damaged.tmp-3-0",    "Events.dat.damaged-2.tmp-3-1",
        "Events.dat.waiting.tmp-7-0",    "Events.dat.waiting.damaged.tmp-7-1",
    };
    const std::vector<std::string> foreign = {
        "Events.dat.tmp-",        "Events.dat.tmp-1",         "Events.dat.tmp-1-",
        "Events.dat.tmp-a-1",     "Events.dat.tmp-1-2.bak",   "Events.dat.tmp-1-2-3",
        "Events.dat.old.tmp-1-2", "Events.dat.damaged-.tmp-1-2", "Events.dat.damaged-x.tmp-1-2",
        "events.dat.tmp-1-2",     "Other.dat.tmp-1-2",        "xEvents.dat.tmp-1-2",
        "Events.dat.tmp-+1-2",    "Events.dat.tmp-1-12345678901",
    };
    for (const std::string& name : stale) WriteBytes(Dir.File(name), "half a save");
    for (const std::string& name : foreign) WriteBytes(Dir.File(name), "someone else's");
    // Named as ours, but not plain files: a directory, a link, a FIFO.
    std::filesystem::create_directory(Dir.File("Events.dat.tmp-20-0"));
    WriteBytes(Dir.File("target"), "linked");
    std::filesystem::create_symlink("target", Dir.File("Events.dat.tmp-21-0"));
    ASSERT_EQ(::mkfifo(Dir.File("Events.dat.tmp-22-0").c_str(), 0644), 0);
    // A save that is writing right now.
    const TRunningSave running(Dir.File("Events.dat.tmp-30-0"));

    WriteBytes(Dir.File(), SerializeTaskFile({OnceTask("task", Deadline, Start)}));
    CEvent events(Dir.Dir());
    EXPECT_EQ(events.GetCount(true, Deadline), 1);
    for (const std::string& name : stale) EXPECT_FALSE(std::filesystem::exists(Dir.File(name))) << name;
    for (const std::string& name : foreign) EXPECT_EQ(ReadBytes(Dir.File(name)), "someone else's") << name;
    EXPECT_TRUE(std::filesystem::is_directory(Dir.File("Events.dat.tmp-20-0")));
    EXPECT_TRUE(std::filesystem::is_symlink(Dir.File("Events.dat.tmp-21-0")));
    EXPECT_EQ(ReadBytes(Dir.File("target")), "linked");
    EXPECT_TRUE(std::filesystem::is_fifo(Dir.File("Events.dat.tmp-22-0")));
    EXPECT_TRUE(std::filesystem::exists(Dir.File("Events.dat.tmp-30-0")));
}

TEST_F(StaleTemporaries, ALinkedTaskFileIsCleanedWhereItPoints) {
    std::filesystem::create_directory(Dir.File("synced"));
    WriteBytes(Dir.File("synced/tasks.dat"), "");
    WriteBytes(Dir.File("synced/tasks.dat.tmp-5-0"), "half a save");
    WriteBytes(Dir.File("synced/Events.dat.tmp-5-0"), "not ours here");
    std::filesystem::create_symlink("synced/tasks.dat", Dir.File());
    const CEvent events(Dir.Dir());
    EXPECT_FALSE(std::filesystem::exists(Dir.File("synced/tasks.dat.tmp-5-0")));
    EXPECT_TRUE(std::filesystem::exists(Dir.File("synced/Events.dat.tmp-5-0")));
}

// A clean-up that runs while saves are written (another start of the
// program, say) never takes a save's file from under it. (It may take a file
// that a save has created but not yet locked; the save then notices and
// starts again under a new name.)
TEST_F(StaleTemporaries, ACleanUpNeverRemovesTheFileOfASaveInProgress) {
    std::atomic<bool> done {false};
    std::thread cleaner([&] {
        while (!done) RemoveStaleTemporaryFiles(Dir.File());
    });
    std::vector<TEventItem> items;
    int failures = 0;
    for (int i = 0; i < 100; ++i) {
        items.push_back(OnceTask("task " + std::to_string(i), Deadline + i, Start));
        try {
            WriteTaskFile(Dir.File(), items);
        } catch (const EFileError&) {
            ++failures;
        }
    }
    done = true;
    cleaner.join();
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(ReadBytes(Dir.File()) == SerializeTaskFile(items));
}

TEST(TaskFileSave, AListInMemoryWritesNothing) {
    TScratchDir dir;
    {
        CEvent events(std::vector<TEventItem>{OnceTask("x", Deadline, Start)});
        events.Save();
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path));
}

}  // namespace
