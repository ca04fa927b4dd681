// norvella-tasks, run as a black box on files the tests write.
#include "store_support.h"
#include "waiting_alerts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace {

using store_test::At;
using store_test::OnceTask;
using store_test::ReadBytes;
using store_test::TScratchDir;
using store_test::WeeklyTask;
using store_test::WriteBytes;

// Runs the norvella-tasks program through the shell on task files written into a scratch
// directory, and checks its exit status, standard output and standard error. The Tool fixture
// quotes every argument, sends both streams into files in the scratch directory, reads them back
// into a TRun and deletes them, so the directory holds only what a test wrote. The tests cover the
// list, walk, check, waiting and export commands. They check the exact JSON, that damaged files
// give what they hold with status 1, that misuse gives status 2 with a message, and that the
// reading commands leave every file as it was.
struct TRun {
    int Status = -1;
    std::string Out, Err;
};

// Wraps an argument in single quotes for the shell and turns each quote inside it into '\''
// (close, escaped quote, reopen), so it's becomes 'it'\''s' and the shell passes every byte as one
// argument.
std::string Quoted(const std::string& Arg) {
    std::string q = "'";
    for (const char c : Arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class Tool : public ::testing::Test {
protected:
    // The program path is quoted like the arguments. Status is the exit code when the child exited
    // normally, and -1 when it ended by a signal.
    TRun Run(std::initializer_list<std::string> Args) {
        std::string command = Quoted(NORVELLA_TASKS_PATH);
        for (const std::string& a : Args) command += " " + Quoted(a);
        command += " >" + Quoted(Dir.File("out.txt")) + " 2>" + Quoted(Dir.File("err.txt"));
        const int raw = std::system(command.c_str());
        TRun run;
        run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.Out = ReadBytes(Dir.File("out.txt"));
        run.Err = ReadBytes(Dir.File("err.txt"));
        // Removing the capture files leaves the scratch directory holding only the test's own
        // files, which the walk test counts.
        std::filesystem::remove(Dir.File("out.txt"));
        std::filesystem::remove(Dir.File("err.txt"));
        return run;
    }
    std::string Write(const std::vector<TEventItem>& Items, const std::string& Name = "Events.dat") {
        WriteBytes(Dir.File(Name), SerializeTaskFile(Items));
        return Dir.File(Name);
    }

    TScratchDir Dir;
};

// The shared deadline. The --at of 08:00 that day used by most tests puts it one hour ahead.
const TDateTime Monday9 = At(2026, 12, 14, 9);

TEST_F(Tool, ListPrintsEveryRecordInFileOrder) {
    TEventItem weekly = WeeklyTask("Weekly \"quoted\"", Monday9, At(2026, 12, 7, 9), {1, 7}, true);
    weekly.LongText = {"line\tone", ""};
    weekly.DisplayFormat = dfHours;
    // The once task's deadline falls the day before the --at moment and carries 250 ms, so its
    // time text must show a negative, truncated span.
    const std::string file = Write({weekly, OnceTask("Once", At(2026, 12, 13, 9, 30, 0, 250), 0.5)});
    const TRun run = Run({"list", "--at", "2026-12-14 08:00:00", file});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    // At 08:00 the weekly deadline is one hour ahead and prints as 01:00:00 under dfHours. The
    // once deadline of 09:30:00.250 the day before is 22:29:59.750 past and prints as "-
    // 22:29:59", with the fraction dropped. Raw values count days from 1899-12-30 with the time as
    // the fraction, which is why startRaw 0.5 prints as noon on that date. Quotes and tabs are
    // escaped, and an empty long line stays "".
    EXPECT_EQ(run.Out,
              "{\"tasks\":["
              "{\"index\":0,\"deadline\":\"2026-12-14 09:00:00.000\",\"start\":\"2026-12-07 09:00:00.000\","
              "\"deadlineRaw\":46370.375,\"startRaw\":46363.375,\"short\":\"Weekly \\\"quoted\\\"\","
              "\"long\":[\"line\\tone\",\"\"],\"once\":false,\"byWeekdays\":true,"
              "\"weekdays\":[true,true,false,false,false,false,false],\"showOld\":true,\"isOld\":false,"
              "\"displayFormat\":1,\"alertPending\":true,\"timeText\":\"01:00:00\"},"
              "{\"index\":1,\"deadline\":\"2026-12-13 09:30:00.250\",\"start\":\"1899-12-30 12:00:00.000\","
              "\"deadlineRaw\":46369.395836226853,\"startRaw\":0.5,\"short\":\"Once\",\"long\":[],"
              "\"once\":true,\"byWeekdays\":false,"
              "\"weekdays\":[false,false,false,false,false,false,false],\"showOld\":false,\"isOld\":false,"
              "\"displayFormat\":0,\"alertPending\":true,\"timeText\":\"- 22:29:59\"}"
              "]}\n");
}

TEST_F(Tool, ListWithoutTimeUsesNow) {
    const TRun run = Run({"list", Write({OnceTask("Far", At(9000, 1, 1), 0)})});
    EXPECT_EQ(run.Status, 0);
    // Without --at the program uses the current moment. The check looks only for the leading "69"
    // of the time text for so remote a deadline, so it needs no fixed moment.
    EXPECT_NE(run.Out.find("\"timeText\":\"69"), std::string::npos) << run.Out;
}

TEST_F(Tool, InvalidMomentsPrintAsNull) {
    // A NaN deadline and a 1e300 start are both beyond any printable date, so both date fields are
    // null. NaN has no JSON number, so its raw value is null too, while the finite 1e300 prints
    // with 17 significant digits.
    const std::string file = Write({OnceTask("nan", std::nan(""), 1e300)});
    const TRun run = Run({"list", "--at", "2026-12-14 08:00:00", file});
    EXPECT_EQ(run.Status, 0);
    EXPECT_NE(run.Out.find("\"deadline\":null,\"start\":null,\"deadlineRaw\":null,"
                           "\"startRaw\":1.0000000000000001e+300"),
              std::string::npos)
        << run.Out;
}

TEST_F(Tool, WalkPrintsRowsAlertsAndTheRecordsAfterIt) {
    const std::string file =
        Write({WeeklyTask("Weekly", Monday9, At(2026, 12, 7, 9), {1}),
               OnceTask("Not started", At(2026, 12, 20), At(2026, 12, 15))});
    const std::string before = ReadBytes(file);
    const TRun run = Run({"walk", "--at", "2026-12-14 09:00:05.5", file});
    EXPECT_EQ(run.Status, 2);   // .5 is not a millisecond field
    // At 09:00:05.500 the weekly deadline has just passed. The walk prints a row for it and raises
    // one alert, then advances the record a week to 12-21 with the old deadline as its start. The
    // task starting 12-15 gets no row, only its record, with "Task not started".
    const TRun walk = Run({"walk", "--at", "2026-12-14 09:00:05.500", file});
    EXPECT_EQ(walk.Status, 0) << walk.Err;
    EXPECT_EQ(walk.Out,
              "{\"rows\":[{\"index\":0,\"rowText\":\"12/14/26   09:00:00  Weekly\","
              "\"timeText\":\"6 days\",\"short\":\"Weekly\",\"long\":\"\","
              "\"deadline\":\"2026-12-14 09:00:00.000\",\"start\":\"2026-12-07 09:00:00.000\"}],"
              "\"alerts\":[{\"short\":\"Weekly\",\"long\":\"\",\"deadline\":\"2026-12-14 09:00:00.000\"}],"
              "\"tasks\":[{\"index\":0,\"deadline\":\"2026-12-21 09:00:00.000\","
              "\"start\":\"2026-12-14 09:00:00.000\",\"deadlineRaw\":46377.375,\"startRaw\":46370.375,"
              "\"short\":\"Weekly\",\"long\":[],\"once\":false,\"byWeekdays\":true,"
              "\"weekdays\":[false,true,false,false,false,false,false],\"showOld\":false,"
              "\"isOld\":false,\"displayFormat\":0,\"alertPending\":true,\"timeText\":\"6 days\"},"
              "{\"index\":1,\"deadline\":\"2026-12-20 00:00:00.000\",\"start\":\"2026-12-15 00:00:00.000\","
              "\"deadlineRaw\":46376,\"startRaw\":46371,\"short\":\"Not started\",\"long\":[],"
              "\"once\":true,\"byWeekdays\":false,"
              "\"weekdays\":[false,false,false,false,false,false,false],\"showOld\":false,"
              "\"isOld\":false,\"displayFormat\":0,\"alertPending\":true,"
              "\"timeText\":\"Task not started\"}]}\n");
    // --all also gives a row to the task that has not started.
    const TRun all = Run({"walk", "--all", "--at", "2026-12-14 09:00:05.500", file});
    EXPECT_NE(all.Out.find("\"index\":1,\"rowText\""), std::string::npos);
    // Read-only: the file is as it was, and nothing was written beside it.
    EXPECT_EQ(ReadBytes(file), before);
    // One entry only: Run removed its capture files, and walk wrote neither a waiting reminders
    // file nor anything else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(Tool, CheckReportsAWholeFile) {
    const std::string file = Write({OnceTask("a", Monday9, 0), OnceTask("b", Monday9, 0)});
    const TRun run = Run({"check", file});
    EXPECT_EQ(run.Status, 0);
    // Each record with a one-byte short text and no long lines is 38 bytes, so two make 76.
    EXPECT_EQ(run.Out, "{\"records\":2,\"bytes\":76,\"complete\":true}\n");
}

TEST_F(Tool, DamagedFilesGiveTheirWholeRecordsAndExitOne) {
    const std::string whole = SerializeTaskFile({OnceTask("a", Monday9, 0), OnceTask("b", Monday9, 0)});
    // Dropping the last byte leaves the first record whole and cuts the second inside its flags.
    // Check reports 1 record, 75 bytes and offset 38, where the cut record starts.
    WriteBytes(Dir.File(), whole.substr(0, whole.size() - 1));
    const TRun check = Run({"check", Dir.File()});
    EXPECT_EQ(check.Status, 1);
    EXPECT_EQ(check.Out, "{\"records\":1,\"bytes\":75,\"complete\":false,\"offset\":38,"
                         "\"reason\":\"the file ends inside a record's flags\"}\n");
    // list and walk both print the whole record, leave out the cut one, warn on standard error and
    // exit 1.
    for (const char* command : {"list", "walk"}) {
        SCOPED_TRACE(command);
        const TRun run = Run({command, "--at", "2026-12-14 08:00:00", Dir.File()});
        EXPECT_EQ(run.Status, 1);
        EXPECT_NE(run.Out.find("\"short\":\"a\""), std::string::npos);
        EXPECT_EQ(run.Out.find("\"short\":\"b\""), std::string::npos);
        EXPECT_NE(run.Err.find("damaged at byte 38"), std::string::npos) << run.Err;
    }
    // The task file is neither altered nor kept aside as .damaged, unlike the waiting reminders
    // file that TWaitingAlerts loads.
    EXPECT_EQ(ReadBytes(Dir.File()), whole.substr(0, whole.size() - 1));
    EXPECT_FALSE(std::filesystem::exists(Dir.File("Events.dat.damaged")));
}

TEST_F(Tool, CheckReadsLengthsOfZeroOrLessAsNothing) {
    // A record whose short text length and line count are -1, then a whole one.
    std::string bytes = SerializeTaskFile({OnceTask("", Monday9, 0)});
    bytes.replace(16, 8, std::string(8, '\xff'));
    WriteBytes(Dir.File(), bytes + SerializeTaskFile({OnceTask("b", Monday9, 0)}));
    const TRun check = Run({"check", Dir.File()});
    EXPECT_EQ(check.Status, 0) << check.Err;
    // The -1 lengths read as empty, so the first record keeps the 37 bytes of the empty-text
    // record it came from. With the 38-byte record that makes 75, and the file is complete.
    EXPECT_EQ(check.Out, "{\"records\":2,\"bytes\":75,\"complete\":true}\n");
}

TEST_F(Tool, WaitingShowsTheRemindersBesideTheTaskFile) {
    const std::string file = Dir.File();
    // The path comes from the same function the program uses, so the printed file name can be
    // compared exactly.
    const std::string waiting = WaitingAlertsPath(file);
    const TRun none = Run({"waiting", file});
    EXPECT_EQ(none.Status, 0) << none.Err;
    // A missing reminders file is not an error: an empty list and status 0.
    EXPECT_EQ(none.Out, "{\"file\":\"" + waiting + "\",\"waiting\":[]}\n");

    // Written later-first; the output lists them by deadline, and the CRLF of the long text comes
    // out escaped.
    WriteWaitingAlerts(waiting, {TAlertItem{"later", "", Monday9 + 1},
                                 TAlertItem{"first", "line\r\n", Monday9}});
    const TRun two = Run({"waiting", file});
    EXPECT_EQ(two.Status, 0) << two.Err;
    EXPECT_EQ(two.Out, "{\"file\":\"" + waiting + "\",\"waiting\":["
                       "{\"short\":\"first\",\"long\":\"line\\r\\n\",\"deadline\":\"2026-12-14 09:00:00.000\"},"
                       "{\"short\":\"later\",\"long\":\"\",\"deadline\":\"2026-12-15 09:00:00.000\"}]}\n");

    // Damaged: what it holds, status 1, and the file left as it is.
    const std::string whole = ReadBytes(waiting);
    // The file keeps the order it was given, so cutting two bytes damages "first", and only
    // "later" is still read.
    WriteBytes(waiting, whole.substr(0, whole.size() - 2));
    const TRun damaged = Run({"waiting", file});
    EXPECT_EQ(damaged.Status, 1);
    EXPECT_NE(damaged.Out.find("\"short\":\"later\""), std::string::npos) << damaged.Out;
    EXPECT_NE(damaged.Err.find("is damaged at byte"), std::string::npos) << damaged.Err;
    // The program reports the damage but, unlike TWaitingAlerts, neither rewrites the file nor
    // keeps a .damaged copy.
    EXPECT_EQ(ReadBytes(waiting), whole.substr(0, whole.size() - 2));
    EXPECT_FALSE(std::filesystem::exists(waiting + ".damaged"));
}

TEST_F(Tool, ExportWritesACalendar) {
    const std::string file =
        Write({OnceTask("Once", Monday9, 0), WeeklyTask("Weekly", Monday9, 0, {1}),
               OnceTask("No date", std::nan(""), 0)});
    const std::string before = ReadBytes(file);
    const TRun toFile = Run({"export", "--ics", Dir.File("tasks.ics"), file});
    EXPECT_EQ(toFile.Status, 0) << toFile.Err;
    EXPECT_EQ(toFile.Out, "");
    // The index in the warning is zero-based: 2 is the third task, the one with the NaN deadline,
    // and the export still succeeds.
    EXPECT_EQ(toFile.Err, "norvella-tasks: task 2 (\"No date\") has no valid deadline: left out\n");
    const std::string calendar = ReadBytes(Dir.File("tasks.ics"));
    // rfind with position 0 matches only at the start, so this is a starts-with test.
    EXPECT_EQ(calendar.rfind("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n", 0), 0u) << calendar;
    EXPECT_NE(calendar.find("SUMMARY:Once\r\n"), std::string::npos);
    // A weekly task on Monday alone becomes a weekly rule with the single day MO.
    EXPECT_NE(calendar.find("RRULE:FREQ=WEEKLY;BYDAY=MO\r\n"), std::string::npos);
    EXPECT_EQ(calendar.find("No date"), std::string::npos);

    // "-" sends the calendar to standard output instead of a file.
    const TRun toOutput = Run({"export", "--ics", "-", file});
    EXPECT_EQ(toOutput.Status, 0) << toOutput.Err;
    // The same calendar but for the moment of the export.
    const auto withoutStamps = [](std::string Text) {
        std::string out;
        std::size_t from = 0;
        while (from < Text.size()) {
            const std::size_t end = Text.find("\r\n", from);
            const std::string line = Text.substr(from, end - from);
            if (line.rfind("DTSTAMP:", 0) != 0) out += line + "\n";
            from = end == std::string::npos ? Text.size() : end + 2;
        }
        return out;
    };
    EXPECT_EQ(withoutStamps(toOutput.Out), withoutStamps(calendar));

    // Never over the task list's own files; never over a directory.
    WriteWaitingAlerts(WaitingAlertsPath(file), {TAlertItem{"w", "", Monday9}});
    const std::string waiting = ReadBytes(WaitingAlertsPath(file));
    // The task file, its reminders file and a directory are each refused with status 2 and the
    // create message, and the files after the loop equal what was read before it.
    for (const std::string& target : {file, WaitingAlertsPath(file), Dir.Dir()}) {
        SCOPED_TRACE(target);
        const TRun refused = Run({"export", "--ics", target, file});
        EXPECT_EQ(refused.Status, 2);
        EXPECT_NE(refused.Err.find("Cannot create file \"" + target + "\"."), std::string::npos)
            << refused.Err;
    }
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(ReadBytes(WaitingAlertsPath(file)), waiting);

    EXPECT_EQ(Run({"export", file}).Status, 2);                      // no --ics
    EXPECT_EQ(Run({"list", "--ics", "-", file}).Status, 2);          // not an option of list
}

TEST_F(Tool, DoubleDashEndsTheOptions) {
    // A file whose name looks like an option is given after "--".
    const std::string file = Write({OnceTask("dashed", Monday9, 0)}, "--at");
    // Both names are full paths in the scratch directory, given after "--" so they cannot be read
    // as options.
    const std::string other = Write({OnceTask("minus", Monday9, 0)}, "-x.dat");
    EXPECT_EQ(Run({"check", "--", file}).Status, 0);
    for (const char* command : {"list", "walk"}) {
        SCOPED_TRACE(command);
        const TRun run = Run({command, "--at", "2026-12-14 08:00:00", "--", other});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_NE(run.Out.find("\"short\":\"minus\""), std::string::npos);
    }
    {
        // A bare "--at" after "--" is taken as a file name relative to the working directory. The
        // open error, not an option error, shows it was not read as --at.
        const TRun run = Run({"list", "--at", "2026-12-14 08:00:00", "--", "--at"});
        EXPECT_EQ(run.Status, 2);   // relative to the working directory: not there
        EXPECT_NE(run.Err.find("Cannot open file \"--at\""), std::string::npos) << run.Err;
    }
    // "--" ends the options but still allows only one task file.
    EXPECT_EQ(Run({"list", "--", file, file}).Status, 2);
    const TRun missing = Run({"list", "--"});
    EXPECT_EQ(missing.Status, 2);
    EXPECT_NE(missing.Err.find("exactly one task file"), std::string::npos) << missing.Err;
}

TEST_F(Tool, ErrorsGoToStandardErrorWithStatusTwo) {
    const std::string file = Write({OnceTask("a", Monday9, 0)});
    // Each misuse must give status 2, print nothing on standard output and name the problem on
    // standard error.
    const struct {
        std::initializer_list<std::string> Args;
        const char* Message;
    } cases[] = {
        {{"list", Dir.File("missing.dat")}, "Cannot open file \""},
        {{"list", Dir.Dir()}, "Cannot open file \""},
        {{"walk", file}, "walk needs --at"},
        {{"list", "--at", "yesterday", file}, "not a time"},
        {{"list", "--at"}, "--at needs a time"},
        {{"list", file, file}, "exactly one task file"},
        {{"check", "--all", file}, "unknown option"},
        {{"remove", file}, "unknown command"},
        {{}, "no command"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        const TRun run = Run(c.Args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
}

}  // namespace
