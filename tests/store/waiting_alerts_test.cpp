// The file of waiting reminders: its layout, damaged and foreign files, and
// its life across a run (kept aside, replaced, written only on a change).
#include "waiting_alerts.h"

#include "allocation_watch.h"
#include "store_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

namespace {

using store_test::At;
using store_test::ErrorTextOf;
using store_test::Le32;
using store_test::LeDouble;
using store_test::ReadBytes;
using store_test::TScratchDir;
using store_test::WriteBytes;

// Tests the waiting reminders file: its byte layout, how damaged, foreign and unreadable files are
// read and reported through TLoadReport without throwing, and how TWaitingAlerts handles the file
// over a run. Header and Entry build the expected bytes by hand from the little-endian helpers, so
// the layout is checked apart from SerializeWaitingAlerts. ParseWaitingAlerts and
// ReadWaitingAlerts give what a file holds plus a report, and WriteWaitingAlerts writes a list or
// removes the file for an empty one. TWaitingAlerts is always loaded before it stores. It keeps a
// damaged file aside, replaces it by what it held, and writes only when the list differs from the
// last one read or written.
std::string Header(std::uint32_t Count, std::uint32_t Version = 1) {
    return "NORVWAIT" + Le32(Version) + Le32(Count);
}

// Each entry is the deadline as a double, then each text as a 32-bit byte length followed by its
// bytes, with no terminator.
std::string Entry(TDateTime Deadline, const std::string& Short, const std::string& Long) {
    return LeDouble(Deadline) + Le32(static_cast<std::uint32_t>(Short.size())) + Short +
           Le32(static_cast<std::uint32_t>(Long.size())) + Long;
}

// Early's deadline is before Late's. The non-ASCII UTF-8 short text, the CRLF long text and the
// empty long text all have to come back byte for byte.
const TAlertItem Early{"Dentist", "Bring the card\r\n", At(2026, 12, 14, 9)};
const TAlertItem Late{"Caf\xc3\xa9", "", At(2026, 12, 15, 18, 30)};

TEST(WaitingAlertsLayout, SignatureVersionCountThenTheReminders) {
    EXPECT_EQ(SerializeWaitingAlerts({Early, Late}),
              Header(2) + Entry(Early.Deadline, "Dentist", "Bring the card\r\n") +
                  Entry(Late.Deadline, "Caf\xc3\xa9", ""));
    // An empty list gives no bytes at all, not even a header.
    EXPECT_EQ(SerializeWaitingAlerts({}), "");
    EXPECT_EQ(WaitingAlertsPath("/home/u/norvella/Events.dat"), "/home/u/norvella/Events.dat.waiting");
}

TEST(WaitingAlertsLayout, TextsAreCutToTheirLimitsAndOldBytesReadAsWindows1252) {
    const TAlertItem longer{std::string(60, 's'), std::string(300, 'l'), At(2026, 12, 14, 9)};
    const std::string image = SerializeWaitingAlerts({longer});
    TLoadReport report;
    const auto read = ParseWaitingAlerts(image, report);
    ASSERT_EQ(read.size(), 1u);
    // The short text is cut to 50 and the long text to 255.
    EXPECT_EQ(read[0].ShortText, std::string(50, 's'));
    EXPECT_EQ(read[0].LongText, std::string(255, 'l'));
    // A file written by hand with over-long or Windows-1252 texts.
    const std::string odd = Header(1) + Entry(Early.Deadline, "Caf\xe9" + std::string(60, 'x'), "\x80");
    const auto decoded = ParseWaitingAlerts(odd, report);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_TRUE(report.Complete);
    // The byte 0xE9 becomes two UTF-8 bytes, and the cut counts characters: 3 + 1 + 46 = 50
    // characters kept, though that is 51 bytes.
    EXPECT_EQ(decoded[0].ShortText, "Caf\xc3\xa9" + std::string(46, 'x'));
    EXPECT_EQ(decoded[0].LongText, "\xe2\x82\xac");
}

TEST(WaitingAlertsFile, WrittenInAnyOrderReadInDeadlineOrderAndRemovedWhenEmpty) {
    TScratchDir dir;
    const std::string file = WaitingAlertsPath(dir.File());
    const TAlertItem invalid{"no date", "", std::nan("")};
    // The NaN deadline sorts after both valid ones on reading.
    WriteWaitingAlerts(file, {invalid, Late, Early});
    TLoadReport report;
    const auto read = ReadWaitingAlerts(file, report);
    EXPECT_TRUE(report.Exists);
    EXPECT_TRUE(report.Complete);
    EXPECT_EQ(report.Records, 3u);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0], Early);
    EXPECT_EQ(read[1], Late);
    EXPECT_EQ(read[2].ShortText, "no date");

    WriteWaitingAlerts(file, {});
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(ReadWaitingAlerts(file, report).empty());
    EXPECT_FALSE(report.Exists);
    EXPECT_NO_THROW(WriteWaitingAlerts(file, {}));   // nothing to remove is fine
}

// Every way a file of this kind can be damaged or foreign: what can be read
// is read, and what a count or length claims allocates nothing.
TEST(WaitingAlertsFile, DamagedAndForeignFilesReadWhatTheyHoldWithoutThrowing) {
    // The header is 16 bytes, so 13 of them end inside it. A count of 0xFFFFFFFF or a length of
    // 0xFFFFFFF0 with too few bytes behind it must be reported as cut short. Across every case at
    // most 1024 bytes may be allocated.
    const std::string one = Entry(Early.Deadline, "Dentist", "Bring the card\r\n");
    const std::string whole = Header(2) + one + Entry(Late.Deadline, "Caf\xc3\xa9", "");
    const struct {
        std::string Bytes;
        std::size_t Read;
        const char* Reason;
    } cases[] = {
        {"", 0, "not a file of waiting reminders"},
        {"NORV", 0, "not a file of waiting reminders"},
        {"Some notes of the user\n", 0, "not a file of waiting reminders"},
        {SerializeWaitingAlerts({Early}).replace(0, 1, "n"), 0, "not a file of waiting reminders"},
        {Header(1, 2) + one, 0, "version 2 is not known"},
        {Header(1, 0) + one, 0, "version 0 is not known"},
        {Header(1).substr(0, 13), 0, "ends inside its header"},
        {whole.substr(0, whole.size() - 1), 1, "reminder 2 of 2 is cut short"},
        {Header(3) + one, 1, "reminder 2 of 3 is cut short"},
        {Header(0xFFFFFFFF) + one, 1, "reminder 2 of 4294967295 is cut short"},
        {Header(1) + LeDouble(Early.Deadline) + Le32(0xFFFFFFF0) + "x", 0,
         "reminder 1 of 1 is cut short"},
        {whole + "extra", 2, "5 bytes follow the last reminder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reason);
        TLoadReport report;
        std::size_t allocated = 0;
        const auto read =
            store_test::Watched(allocated, [&] { return ParseWaitingAlerts(c.Bytes, report); });
        EXPECT_LE(allocated, 1024u);
        EXPECT_FALSE(report.Complete);
        EXPECT_EQ(report.Records, c.Read);
        ASSERT_EQ(read.size(), c.Read);
        if (c.Read > 0) {
            EXPECT_EQ(read[0], Early);
        }
        EXPECT_NE(report.Reason.find(c.Reason), std::string::npos) << report.Reason;
    }
}

TEST(WaitingAlertsFile, AFileThatCannotBeReadIsReportedNotThrown) {
    TScratchDir dir;
    const std::string file = WaitingAlertsPath(dir.File());
    // A directory stands at the reminders path, so it exists but cannot be opened.
    std::filesystem::create_directory(file);
    TLoadReport report;
    EXPECT_TRUE(ReadWaitingAlerts(file, report).empty());
    EXPECT_TRUE(report.Exists);
    EXPECT_FALSE(report.Readable);
    EXPECT_EQ(report.Reason, "Cannot open file \"" + file + "\". " + std::strerror(EISDIR));
}

class WaitingAlerts : public ::testing::Test {
protected:
    std::string File() const { return WaitingAlertsPath(Dir.File()); }
    // Gives 0 when the file is absent. An unchanged inode is taken to mean the file was not
    // written again.
    ino_t Inode() const {
        struct stat st {};
        return ::stat(File().c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    }
    TScratchDir Dir;
};

TEST_F(WaitingAlerts, StoreWritesOnlyWhenTheListChanges) {
    TWaitingAlerts waiting(Dir.File());
    EXPECT_TRUE(waiting.Load().empty());
    EXPECT_EQ(waiting.ProblemText(), "");
    // Storing an empty list when there is no file creates none.
    waiting.Store({});
    EXPECT_FALSE(std::filesystem::exists(File()));

    waiting.Store({Late, Early});
    EXPECT_EQ(ReadBytes(File()), SerializeWaitingAlerts({Late, Early}));
    const ino_t written = Inode();
    waiting.Store({Late, Early});
    EXPECT_EQ(Inode(), written);   // the same list: not written again
    waiting.Store({Late});
    EXPECT_EQ(ReadBytes(File()), SerializeWaitingAlerts({Late}));
    waiting.Store({});
    EXPECT_FALSE(std::filesystem::exists(File()));

    // The next run starts with what the file holds, in deadline order, and
    // storing that same list writes nothing.
    waiting.Store({Late, Early});
    // A second object stands for the next run. What it loads is sorted by deadline, and storing
    // that same list compares equal, so nothing is written.
    TWaitingAlerts next(Dir.File());
    const auto loaded = next.Load();
    EXPECT_EQ(loaded, (std::vector<TAlertItem>{Early, Late}));
    const ino_t before = Inode();
    next.Store(loaded);
    EXPECT_EQ(Inode(), before);
}

TEST_F(WaitingAlerts, ADamagedFileIsKeptAsideAndReplacedByWhatItHeld) {
    const std::string whole = SerializeWaitingAlerts({Late, Early});
    // Cutting 3 bytes damages the last entry in file order, Early, so only Late is read.
    const std::string damaged = whole.substr(0, whole.size() - 3);
    WriteBytes(File(), damaged);
    TWaitingAlerts waiting(Dir.File());
    const auto loaded = waiting.Load();
    EXPECT_EQ(loaded, std::vector<TAlertItem>{Late});
    EXPECT_FALSE(waiting.LoadReport().Complete);
    EXPECT_EQ(waiting.KeptAs(), File() + ".damaged");
    EXPECT_EQ(ReadBytes(File() + ".damaged"), damaged);
    // The path now holds a sound file with only what was read.
    EXPECT_EQ(ReadBytes(File()), SerializeWaitingAlerts({Late}));
    EXPECT_EQ(waiting.ProblemText(),
              "The waiting reminders file \"" + File() + "\" is damaged: reminder 2 of 2 is cut "
              "short. 1 reminder was read from it. The original was kept as \"" + File() +
              ".damaged\".");
    // The next start finds a sound file.
    TWaitingAlerts next(Dir.File());
    EXPECT_EQ(next.Load(), std::vector<TAlertItem>{Late});
    EXPECT_EQ(next.ProblemText(), "");
}

TEST_F(WaitingAlerts, AForeignFileIsKeptAsideAndRemoved) {
    WriteBytes(File(), "not ours");
    TWaitingAlerts waiting(Dir.File());
    // A foreign file gives zero reminders, so after it is kept aside the path is removed, not
    // rewritten empty.
    EXPECT_TRUE(waiting.Load().empty());
    EXPECT_EQ(ReadBytes(File() + ".damaged"), "not ours");
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_NE(waiting.ProblemText().find("it is not a file of waiting reminders. 0 reminders were"),
              std::string::npos)
        << waiting.ProblemText();
}

// A file that can be neither read nor kept (here a directory in its place)
// never stops the start, and is never replaced unkept.
TEST_F(WaitingAlerts, AFileThatCannotBeKeptIsLeftAndNotReplaced) {
    std::filesystem::create_directory(File());
    WriteBytes(File() + "/inside", "x");
    TWaitingAlerts waiting(Dir.File());
    EXPECT_TRUE(waiting.Load().empty());
    EXPECT_NE(waiting.ProblemText().find("could not be kept aside"), std::string::npos)
        << waiting.ProblemText();
    // Since the directory could not be kept aside, Store refuses to put a file in its place, and
    // what is inside stays untouched.
    EXPECT_THROW(waiting.Store({Early}), EFileError);
    EXPECT_EQ(ReadBytes(File() + "/inside"), "x");
}

TEST_F(WaitingAlerts, AReadOnlyFileIsRefusedAndAFailedWriteIsTriedAgain) {
    TWaitingAlerts waiting(Dir.File());
    waiting.Load();
    waiting.Store({Early});
    // The read-only file makes each Store fail with EACCES in the create message, even for an
    // empty list, and the file keeps Early alone.
    ASSERT_EQ(::chmod(File().c_str(), 0444), 0);
    EXPECT_EQ(ErrorTextOf<EFileError>([&] { waiting.Store({Early, Late}); }),
              "Cannot create file \"" + File() + "\". " + std::strerror(EACCES));
    EXPECT_THROW(waiting.Store({}), EFileError);
    EXPECT_EQ(ReadBytes(File()), SerializeWaitingAlerts({Early}));
    ASSERT_EQ(::chmod(File().c_str(), 0644), 0);
    // The failed list was not taken as stored, so once the file is writable the same list is
    // written instead of being skipped as unchanged.
    waiting.Store({Early, Late});   // the list that failed: written now
    EXPECT_EQ(ReadBytes(File()), SerializeWaitingAlerts({Early, Late}));
}

}  // namespace
