// norvella-tasks: looks into a task file and prints it as JSON. Read-only:
// it never writes the task file nor the files beside it.
//
//   norvella-tasks list [--at TIME] FILE
//   norvella-tasks walk --at TIME [--all] FILE
//   norvella-tasks check FILE
//   norvella-tasks waiting FILE
//   norvella-tasks export --ics OUT FILE
//
// TIME is local wall-clock time "YYYY-MM-DD HH:MM:SS[.mmm]"; "--" ends the
// options, so a FILE may begin with "-". "waiting" shows the reminders that
// wait beside the task file; "export" writes the tasks as an iCalendar file
// OUT ("-" for standard output). Exit status 0, 1 when the file is damaged
// (what its whole records give is printed), 2 on any other error.
#include "core.h"
#include "ics_export.h"
#include "waiting_alerts.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <sys/stat.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Printed after every argument error and alone for --help or -h.
constexpr const char* Usage =
    "usage: norvella-tasks list [--at TIME] FILE\n"
    "       norvella-tasks walk --at TIME [--all] FILE\n"
    "       norvella-tasks check FILE\n"
    "       norvella-tasks waiting FILE\n"
    "       norvella-tasks export --ics OUT FILE\n"
    "TIME is local time YYYY-MM-DD HH:MM:SS[.mmm]; \"--\" ends the options\n"
    "FILE is Norvella's Events.dat: beside the program for a portable copy, else\n"
    "$XDG_DATA_HOME/norvella/Events.dat (~/.local/share/norvella/Events.dat)\n";

// Compact JSON, built as a string.
class TJson {
public:
    // Writes the separator and the quoted name with its colon; the value call that follows adds no
    // comma, because Separate sees the ':'.
    TJson& Key(const char* Name) {
        Separate();
        Quote(Name);
        Out += ':';
        return *this;
    }
    TJson& Open(char Bracket) {
        Separate();
        Out += Bracket;
        return *this;
    }
    // No separator before a closing bracket: it always follows a value or its own opening bracket.
    TJson& Close(char Bracket) {
        Out += Bracket;
        return *this;
    }
    TJson& String(const std::string& Text) {
        Separate();
        Quote(Text);
        return *this;
    }
    TJson& Bool(bool Value) { return Token(Value ? "true" : "false"); }
    TJson& Int(long long Value) { return Token(std::to_string(Value)); }
    // A stored double as it is; JSON has no NaN or infinity, so those are null.
    TJson& Number(double Value) {
        if (!std::isfinite(Value)) return Token("null");
        char buffer[32];
        // %.17g keeps enough digits for the stored double to read back unchanged, e.g. 45000.5
        // prints as 45000.5 and 0.1 as 0.10000000000000001.
        std::snprintf(buffer, sizeof buffer, "%.17g", Value);
        return Token(buffer);
    }
    TJson& Moment(TDateTime Value) {
        // Invalid moments become null rather than a date text, so the raw number beside them still
        // shows what was stored.
        return IsValidDateTime(Value) ? String(IsoText(Value)) : Token("null");
    }
    const std::string& Text() const { return Out; }

private:
    TJson& Token(const std::string& Text) {
        Separate();
        Out += Text;
        return *this;
    }
    // A comma between the values of an object or array.
    void Separate() {
        // A comma goes in only after a finished value. For example, after {"a":1 the next Key adds
        // ',', but right after '{', ':' or ',' it adds nothing.
        if (Out.empty()) return;
        const char last = Out.back();
        if (last != '[' && last != '{' && last != ':' && last != ',') Out += ',';
    }
    void Quote(const std::string& Text) {
        Out += '"';
        for (const char c : Text) {
            const auto u = static_cast<unsigned char>(c);
            // Bytes of 0x80 and above pass through unchanged, so UTF-8 text stays as it is.
            switch (c) {
            case '"': Out += "\\\""; break;
            case '\\': Out += "\\\\"; break;
            case '\n': Out += "\\n"; break;
            case '\r': Out += "\\r"; break;
            case '\t': Out += "\\t"; break;
            default:
                if (u < 0x20 || u == 0x7F) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
                    Out += buffer;
                } else {
                    Out += c;
                }
            }
        }
        Out += '"';
    }

    std::string Out;
};

// One task as an object; index is its position in the file, counted from 0.
void Task(TJson& J, int Index, const TEventItem& Item, TDateTime At) {
    J.Open('{');
    J.Key("index").Int(Index);
    J.Key("deadline").Moment(Item.Deadline);
    J.Key("start").Moment(Item.Start);
    J.Key("deadlineRaw").Number(Item.Deadline);
    J.Key("startRaw").Number(Item.Start);
    J.Key("short").String(Item.ShortText);
    J.Key("long").Open('[');
    for (const std::string& line : Item.LongText) J.String(line);
    J.Close(']');
    J.Key("once").Bool(Item.Once);
    J.Key("byWeekdays").Bool(Item.ByWeekdays);
    J.Key("weekdays").Open('[');
    // Seven flags in the order Sunday to Saturday.
    for (const bool day : {Item.Sunday, Item.Monday, Item.Tuesday, Item.Wednesday, Item.Thursday,
                           Item.Friday, Item.Saturday}) {
        J.Bool(day);
    }
    J.Close(']');
    J.Key("showOld").Bool(Item.ShowOld);
    J.Key("isOld").Bool(Item.IsOld);
    J.Key("displayFormat").Int(Item.DisplayFormat);
    J.Key("alertPending").Bool(Item.AlertPending);
    // The remaining-time text is worked out against At, not the current time, so list --at shows
    // the texts of that moment.
    J.Key("timeText").String(RemainingText(Item.DisplayFormat, Item.Start, Item.Deadline, At));
    J.Close('}');
}

void Tasks(TJson& J, const std::vector<TEventItem>& Items, TDateTime At) {
    J.Key("tasks").Open('[');
    for (std::size_t i = 0; i < Items.size(); ++i) Task(J, static_cast<int>(i), Items[i], At);
    J.Close(']');
}

struct TArguments {
    std::string Command;
    std::string File;
    std::optional<TDateTime> At;
    bool All = false;
    // Set only through --ics, so an empty value means the option was not given.
    std::optional<std::string> Ics;   // export: where the calendar goes ("-": standard output)
};

// Returns an error text, or "" when the arguments are fine.
std::string ParseArguments(int argc, char** argv, TArguments& Args) {
    // Arguments are checked in order: command first, then options and file names, then the options
    // a command requires.
    if (argc < 2) return "no command given";
    Args.Command = argv[1];
    const std::string& command = Args.Command;
    if (command != "list" && command != "walk" && command != "check" && command != "waiting" &&
        command != "export") {
        return "unknown command \"" + command + "\"";
    }
    std::vector<std::string> files;
    bool options = true;   // "--" ends the options: what follows are file names
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!options) {
            files.push_back(arg);
        } else if (arg == "--") {
            options = false;
        } else if (arg == "--at" && (command == "list" || command == "walk")) {
            if (i + 1 >= argc) return "--at needs a time";
            TDateTime value = 0;
            // The argument after --at is consumed here, so a time is never taken as the file name.
            if (!ParseIsoText(argv[++i], value)) {
                return std::string("not a time: \"") + argv[i] + "\" (use YYYY-MM-DD HH:MM:SS[.mmm])";
            }
            Args.At = value;
        } else if (arg == "--all" && command == "walk") {
            Args.All = true;
        } else if (arg == "--ics" && command == "export") {
            if (i + 1 >= argc) return "--ics needs a file name (\"-\" for standard output)";
            Args.Ics = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option \"" + arg + "\" for " + command;
        } else {
            files.push_back(arg);
        }
    }
    // Zero or two or more names are both an error.
    if (files.size() != 1) return "give exactly one task file";
    Args.File = files[0];
    if (command == "walk" && !Args.At) return "walk needs --at TIME";
    if (command == "export" && !Args.Ics) return "export needs --ics OUT";
    return "";
}

// Every failure prints one line on standard error and gives status 2.
int Fail(const std::string& Message) {
    std::cerr << "norvella-tasks: " << Message << "\n";
    return 2;
}

void Alerts(TJson& J, const char* Key, const std::vector<TAlertItem>& List) {
    J.Key(Key).Open('[');
    for (const TAlertItem& alert : List) {
        J.Open('{');
        J.Key("short").String(alert.ShortText);
        J.Key("long").String(alert.LongText);
        J.Key("deadline").Moment(alert.Deadline);
        J.Close('}');
    }
    J.Close(']');
}

// Prints the reminders that wait beside the task file File.
int ShowWaiting(const std::string& File) {
    // The reminders are read from their own file, found from the task file's path; the task file
    // itself is not opened.
    const std::string path = WaitingAlertsPath(File);
    TLoadReport report;
    const std::vector<TAlertItem> waiting = ReadWaitingAlerts(path, report);
    // Unreadable means no JSON and status 2. A damaged file still prints the whole reminders read
    // before the damage, with status 1.
    if (!report.Readable) return Fail(report.Reason);
    if (!report.Complete) {
        std::cerr << "norvella-tasks: \"" << path << "\" is damaged at byte " << report.DamageOffset
                  << ": " << report.Reason << "; read the " << report.Records
                  << " whole reminders before it\n";
    }
    TJson j;
    j.Open('{');
    j.Key("file").String(path);
    Alerts(j, "waiting", waiting);
    j.Close('}');
    std::cout << j.Text() << "\n";
    return report.Complete ? 0 : 1;
}

// True when A and B name the same existing file.
bool SameFile(const std::string& A, const std::string& B) {
    // Compares device and inode, so two different paths to one file (a link, or "./" against a
    // full path) count as the same. If either file does not exist, the result is false.
    struct stat a {}, b {};
    return ::stat(A.c_str(), &a) == 0 && ::stat(B.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// Writes the calendar of Items to Out; returns 0 or 2.
int Export(const std::vector<TEventItem>& Items, const std::string& TaskFile, const std::string& Out) {
    std::vector<std::string> notes;
    const std::string calendar =
        ExportIcs(Items, static_cast<std::int64_t>(std::time(nullptr)), notes);
    for (const std::string& note : notes) std::cerr << "norvella-tasks: " << note << "\n";
    if (Out == "-") {
        std::cout << calendar << std::flush;
        return std::cout ? 0 : Fail("cannot write the calendar to standard output");
    }
    const std::string refusal = "Cannot create file \"" + Out + "\". ";
    // Writing over the task file or its reminders file would destroy the data the calendar came
    // from, so those targets are refused.
    for (const std::string& own : {TaskFile, WaitingAlertsPath(TaskFile)}) {
        if (SameFile(Out, own)) return Fail(refusal + "It is the task list's own file \"" + own + "\"");
    }
    struct stat st {};
    // A missing OUT is fine and is created; an existing directory, device or pipe is refused.
    if (::stat(Out.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        return Fail(refusal + "It is not a regular file (use \"-\" for standard output)");
    }
    try {
        // Only EFileError is turned into status 2; any other exception leaves main.
        WriteFileImage(Out, calendar);
    } catch (const EFileError& Error) {
        return Fail(Error.what());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Takes the time-formatting part of the C locale from the environment instead of the default
    // "C" locale.
    std::setlocale(LC_TIME, "");
    // Help is recognised only as the sole argument; "list --help" is an unknown option.
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << Usage;
        return 0;
    }
    TArguments args;
    const std::string error = ParseArguments(argc, argv, args);
    if (!error.empty()) {
        std::cerr << "norvella-tasks: " << error << "\n" << Usage;
        return 2;
    }

    // Handled before the task file is read, so it works even when the task file is missing or
    // damaged.
    if (args.Command == "waiting") return ShowWaiting(args.File);

    TLoadReport report;
    std::vector<TEventItem> items = ReadTaskFile(args.File, report);
    // A missing file gets its own message; any other reading failure reports the reader's reason.
    if (!report.Exists) return Fail("Cannot open file \"" + args.File + "\". No such file or directory");
    if (!report.Readable) return Fail(report.Reason);
    // A damaged file is not fatal: the commands go on with the whole records read, and the status
    // becomes 1 unless something worse follows.
    const int status = report.Complete ? 0 : 1;
    if (!report.Complete) {
        std::cerr << "norvella-tasks: \"" << args.File << "\" is damaged at byte "
                  << report.DamageOffset << ": " << report.Reason << "; read the "
                  << report.Records << " whole records before it\n";
    }

    if (args.Command == "export") {
        const int written = Export(items, args.File, *args.Ics);
        // A write failure (2) outranks damage (1); otherwise the status is that of the reading.
        return written != 0 ? written : status;
    }

    TJson j;
    j.Open('{');
    if (args.Command == "check") {
        j.Key("records").Int(static_cast<long long>(report.Records));
        j.Key("bytes").Int(static_cast<long long>(report.Bytes));
        j.Key("complete").Bool(report.Complete);
        if (!report.Complete) {
            j.Key("offset").Int(static_cast<long long>(report.DamageOffset));
            j.Key("reason").String(report.Reason);
        }
    } else if (args.Command == "list") {
        // Without --at, list measures the remaining times from the local time now.
        Tasks(j, items, args.At ? *args.At : NowLocal());
    } else {
        const TDateTime at = *args.At;
        // Walking may change the items in memory, for example marking them old. Nothing is written
        // back, so repeating the command gives the same output.
        CEvent events(std::move(items));   // in memory only: nothing is saved
        j.Key("rows").Open('[');
        TWalkItem row;
        // Each call gives the next row as seen at time at; --all widens what NextItem yields.
        while (events.NextItem(at, args.All, row)) {
            j.Open('{');
            j.Key("index").Int(row.Index);
            j.Key("rowText").String(row.RowText);
            j.Key("timeText").String(row.TimeText);
            j.Key("short").String(row.ShortText);
            j.Key("long").String(row.LongText);
            j.Key("deadline").Moment(row.Deadline);
            j.Key("start").Moment(row.Start);
            j.Close('}');
        }
        j.Close(']');
        std::vector<TAlertItem> alerts;
        events.TakeAlerts(alerts);
        Alerts(j, "alerts", alerts);
        // The tasks are printed as the walk left them, so they can be compared with what list
        // shows for the file.
        Tasks(j, events.GetItems(), at);
    }
    j.Close('}');
    std::cout << j.Text() << "\n";
    return status;
}
