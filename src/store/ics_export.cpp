// iCalendar export: content lines, escaping, folding, and one VEVENT per
// task (two for a weekly task whose deadline is on a day it does not recur).
#include "ics_export.h"

#include "text.h"
#include "timing.h"

#include <cstdio>
#include <ctime>
#include <map>

namespace {

constexpr std::size_t MaxLineOctets = 75;

// A UTF-8 byte of the form 10xxxxxx continues a character, and IcsFoldLine never cuts in front of
// one.
bool IsContinuation(unsigned char Byte) { return (Byte & 0xC0) == 0x80; }

// "YYYYMMDDTHHMMSS": a floating local date and time, to the second.
std::string LocalDateTime(TDateTime Value) {
    // Written without a zone suffix, so calendar programs read it as local wall-clock time.
    const TDateParts p = DecodeDateTime(Value);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02dT%02d%02d%02d", p.Year, p.Month, p.Day,
                  p.Hour, p.Minute, p.Second);
    return buffer;
}

std::string UtcDateTime(std::int64_t Seconds) {
    const auto t = static_cast<std::time_t>(Seconds);
    std::tm tm {};
    if (::gmtime_r(&t, &tm) == nullptr) tm = std::tm{};
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02dT%02d%02d%02dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buffer;
}

bool Recurs(const TEventItem& Item) {
    // Once-only tasks and kept past occurrences never recur; any other task recurs only when
    // DaysToNextWeekday gives a nonzero count.
    return !Item.Once && !Item.IsOld && DaysToNextWeekday(Item) != 0;
}

std::string Weekdays(const TEventItem& Item) {
    static const char* const Names[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    std::string days;
    // Walks the ISO numbers in order, so Monday and Friday give "MO,FR", and no chosen day gives
    // an empty string.
    for (int d = 1; d <= 7; ++d) {
        if (!Item.RecursOn(d)) continue;
        if (!days.empty()) days += ',';
        days += Names[d - 1];
    }
    return days;
}

std::string JoinedLongText(const TEventItem& Item) {
    std::string text;
    for (std::size_t i = 0; i < Item.LongText.size(); ++i) {
        // Lines are joined by a single LF with none after the last, so an empty list gives an
        // empty text and WriteEvent writes no DESCRIPTION.
        if (i > 0) text += '\n';
        text += Item.LongText[i];
    }
    return text;
}

// 64-bit FNV-1a: the same on every machine and in every version.
std::uint64_t Fnv1a(const std::string& Bytes) {
    // Each byte is mixed in before the multiply, so the hash depends on byte order, and a task
    // with the same key gets the same UID on every run.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : Bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// What identifies a task from one export to the next.
std::string IdentityKey(const TEventItem& Item, bool Recurring) {
    std::string key = Recurring ? "weekly" : "once";
    // The NUL separators keep fields from running together: short text "ab" with long text "c"
    // gives a different key from "a" with "bc".
    key += '\0';
    key += Item.ShortText;
    key += '\0';
    key += JoinedLongText(Item);
    key += '\0';
    if (Recurring) {
        key += Weekdays(Item);
        key += '\0';
        // The time of day to the millisecond.
        const std::int64_t ms = ToMilliseconds(Item.Deadline) % 86400000;
        key += std::to_string(ms < 0 ? -ms : ms);
    } else {
        // A one-off task is keyed by its full deadline, so moving it gives it a new UID.
        key += std::to_string(ToMilliseconds(Item.Deadline));
    }
    return key;
}

class TCalendarWriter {
public:
    void Line(std::string_view Name, std::string_view Value) {
        std::string line(Name);
        line += ':';
        line += Value;
        Out += IcsFoldLine(line);
    }
    // The value is escaped before Line folds it, so the 75-octet limit also counts the added
    // backslashes.
    void Text(std::string_view Name, std::string_view Value) { Line(Name, IcsEscapeText(Value)); }
    std::string Out;
};

struct TEventShape {
    std::string Uid;
    TDateTime At = 0;
    std::string RecurrenceRule;   // "" for a single event
    bool Alarm = false;
};

void WriteEvent(TCalendarWriter& W, const TEventItem& Item, const TEventShape& Shape,
                const std::string& Stamp) {
    W.Line("BEGIN", "VEVENT");
    W.Line("UID", Shape.Uid);
    W.Line("DTSTAMP", Stamp);
    W.Line("DTSTART", LocalDateTime(Shape.At));
    if (!Shape.RecurrenceRule.empty()) W.Line("RRULE", Shape.RecurrenceRule);
    W.Text("SUMMARY", Item.ShortText);
    const std::string description = JoinedLongText(Item);
    if (!description.empty()) W.Text("DESCRIPTION", description);
    // A zero trigger fires the alarm at DTSTART itself; an empty short text is replaced by a fixed
    // name.
    if (Shape.Alarm) {
        W.Line("BEGIN", "VALARM");
        W.Line("ACTION", "DISPLAY");
        W.Line("TRIGGER", "PT0S");
        W.Text("DESCRIPTION", Item.ShortText.empty() ? std::string("Norvella") : Item.ShortText);
        W.Line("END", "VALARM");
    }
    W.Line("END", "VEVENT");
}

}  // namespace

std::string IcsEscapeText(std::string_view Text) {
    const std::string valid = DecodeStoredText(Text);
    std::string out;
    out.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const char c = valid[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ';': out += "\\;"; break;
        case ',': out += "\\,"; break;
        case '\r':
            // A CR directly followed by LF is consumed as a pair, so CR LF, a lone CR and a lone
            // LF each become one escaped n.
            if (i + 1 < valid.size() && valid[i + 1] == '\n') ++i;   // CR LF is one break
            out += "\\n";
            break;
        case '\n': out += "\\n"; break;
        default:
            // Other control bytes below 0x20 except the tab are dropped, and so is DEL; bytes from
            // 0x80 upward pass through unchanged.
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) break;
            out += c;
        }
    }
    return out;
}

std::string IcsFoldLine(std::string_view Line) {
    std::string out;
    out.reserve(Line.size() + Line.size() / 70 * 3 + 2);
    std::size_t room = MaxLineOctets;
    // The first line may hold 75 octets, and each continuation 74 after its leading blank. A
    // 160-octet ASCII line comes out as 75, then 74, then 11 octets of content.
    while (Line.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && IsContinuation(static_cast<unsigned char>(Line[cut]))) --cut;
        if (cut == 0) cut = room;   // not UTF-8 at all: cut by octets
        out.append(Line.substr(0, cut));
        out += "\r\n ";
        Line.remove_prefix(cut);
        room = MaxLineOctets - 1;   // the blank takes one octet
    }
    out.append(Line);
    out += "\r\n";
    return out;
}

std::string ExportIcs(const std::vector<TEventItem>& Items, std::int64_t StampUtcSeconds,
                      std::vector<std::string>& Notes) {
    const std::string stamp = UtcDateTime(StampUtcSeconds);
    TCalendarWriter w;
    w.Line("BEGIN", "VCALENDAR");
    w.Line("VERSION", "2.0");
    w.Line("PRODID", "-//Quorvane//Norvella 1.1//EN");
    w.Line("CALSCALE", "GREGORIAN");
    // Tasks with the same identity are told apart by their turn among them.
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        const TEventItem& item = Items[i];
        // A skipped task writes no event and leaves the duplicate counter untouched.
        if (!IsValidDateTime(item.Deadline)) {
            Notes.push_back("task " + std::to_string(i) + " (\"" + item.ShortText +
                            "\") has no valid deadline: left out");
            continue;
        }
        const bool recurring = Recurs(item);
        const std::string key = IdentityKey(item, recurring);
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(key)));
        // The first task with a key gets suffix -0 and an exact duplicate gets -1, in list order,
        // so the UIDs of duplicates follow their order in the list.
        const std::string base = std::string(hex) + "-" + std::to_string(seen[key]++);
        const std::string uid = base + "@norvella";
        if (!recurring) {
            // A single event carries an alarm only while the task's reminder is pending.
            WriteEvent(w, item, TEventShape{uid, item.Deadline, "", item.AlertPending}, stamp);
            continue;
        }
        TDateTime first = item.Deadline;
        // If the deadline's weekday is chosen, the series starts at the deadline itself.
        if (!item.RecursOn(DayOfTheWeek(item.Deadline))) {
            // The deadline is on a day the task does not recur on: that one
            // occurrence stands alone, and the series starts on the next
            // chosen day, as the due check rolls it on.
            WriteEvent(w, item,
                       TEventShape{base + "-first@norvella", item.Deadline, "", item.AlertPending},
                       stamp);
            first = IncDay(item.Deadline, DaysToNextWeekday(item));
            if (!IsValidDateTime(first)) {
                Notes.push_back("task " + std::to_string(i) + " (\"" + item.ShortText +
                                "\") recurs past the last valid date: only its deadline is exported");
                // The standalone first occurrence has already been written, so the task still
                // appears once.
                continue;
            }
        }
        // The series keeps the task's plain UID and always carries an alarm.
        WriteEvent(w, item, TEventShape{uid, first, "FREQ=WEEKLY;BYDAY=" + Weekdays(item), true},
                   stamp);
    }
    w.Line("END", "VCALENDAR");
    return w.Out;
}
