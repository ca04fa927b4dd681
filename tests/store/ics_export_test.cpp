// The iCalendar export, read back as a calendar program reads it: lines
// unfolded, split into properties, texts unescaped.
#include "ics_export.h"

#include "core.h"
#include "store_support.h"
#include "text.h"

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <set>

namespace {

using store_test::At;
using store_test::OnceTask;
using store_test::WeeklyTask;

// A parsed component. Kind is the value of its BEGIN line. Properties hold each property by name
// with any parameters cut off; it is a multimap, so repeated names are kept. Children are the
// nested components in file order.
struct TComponent {
    std::string Kind;
    std::multimap<std::string, std::string> Properties;   // name -> value as written
    std::vector<TComponent> Children;

    // Returns the first value written for Name. A missing property gives a marker text that no
    // expected value equals, so the failing check shows which name was absent.
    std::string Get(const std::string& Name) const {
        const auto found = Properties.find(Name);
        return found == Properties.end() ? "<missing " + Name + ">" : found->second;
    }
    bool Has(const std::string& Name) const { return Properties.count(Name) > 0; }
};

// Undoes iCalendar text escaping: a backslash before n or N becomes a newline, and before any
// other character yields that character, so an escaped semicolon gives ";" and a doubled backslash
// gives one. A backslash at the very end is kept as it is.
std::string Unescape(const std::string& Value) {
    std::string out;
    for (std::size_t i = 0; i < Value.size(); ++i) {
        if (Value[i] != '\\' || i + 1 == Value.size()) {
            out += Value[i];
            continue;
        }
        const char next = Value[++i];
        out += next == 'n' || next == 'N' ? '\n' : next;
    }
    return out;
}

// The physical lines, each checked for its CRLF end.
std::vector<std::string> PhysicalLines(const std::string& Text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < Text.size()) {
        // Each line must end in CRLF. A last line without one fails the test and ends the split,
        // and a lone CR or LF inside a line fails it too.
        const std::size_t end = Text.find("\r\n", from);
        EXPECT_NE(end, std::string::npos) << "no CRLF after the last line";
        if (end == std::string::npos) break;
        lines.push_back(Text.substr(from, end - from));
        EXPECT_EQ(lines.back().find('\n'), std::string::npos) << "bare LF";
        EXPECT_EQ(lines.back().find('\r'), std::string::npos) << "bare CR";
        from = end + 2;
    }
    return lines;
}

// Unfolds, splits into properties and nests the components.
TComponent Parse(const std::string& Text) {
    std::vector<std::string> logical;
    for (const std::string& line : PhysicalLines(Text)) {
        // A line starting with a space or tab continues the previous logical line: that one
        // character is dropped and the rest appended. A continuation with nothing before it starts
        // a line of its own.
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !logical.empty()) {
            logical.back() += line.substr(1);
        } else {
            logical.push_back(line);
        }
    }
    TComponent root;
    // A stack of the components being filled, with the root at the bottom; properties go to the
    // innermost one.
    std::vector<TComponent*> open = {&root};
    for (const std::string& line : logical) {
        const std::size_t colon = line.find(':');
        EXPECT_NE(colon, std::string::npos) << line;
        if (colon == std::string::npos) continue;
        // The name ends at the first colon or semicolon, whichever comes first. In
        // RRULE:FREQ=WEEKLY;BYDAY=MO the colon at 5 comes before the semicolon at 17, so the name
        // is RRULE, while a parameter as in DTSTART;VALUE=DATE is cut off.
        const std::string name = line.substr(0, std::min(colon, line.find(';')));
        const std::string value = line.substr(colon + 1);
        if (name == "BEGIN") {
            open.back()->Children.push_back(TComponent{value, {}, {}});
            // Only the innermost component's Children grows here. The stack holds pointers to
            // ancestors, which sit in vectors that are not growing, so the pointers keep referring
            // to their components.
            open.push_back(&open.back()->Children.back());
        } else if (name == "END") {
            // An END must name the component it closes. The root is never popped, so a stray END
            // cannot empty the stack.
            EXPECT_EQ(open.back()->Kind, value);
            if (open.size() > 1) open.pop_back();
        } else {
            open.back()->Properties.emplace(name, value);
        }
    }
    // A BEGIN left without its END leaves more than the root on the stack.
    EXPECT_EQ(open.size(), 1u) << "a component is not closed";
    return root;
}

// The one VCALENDAR of an export.
TComponent Calendar(const std::string& Text) {
    const TComponent root = Parse(Text);
    EXPECT_EQ(root.Children.size(), 1u);
    // An empty component stands in when nothing was parsed, so later lookups fail as expectations
    // instead of indexing an empty vector.
    return root.Children.empty() ? TComponent{} : root.Children[0];
}

// The VEVENTs of a calendar in the order the export wrote them, leaving out any other component.
std::vector<TComponent> Events(const TComponent& Calendar) {
    std::vector<TComponent> events;
    for (const TComponent& c : Calendar.Children) {
        if (c.Kind == "VEVENT") events.push_back(c);
    }
    return events;
}

// Seconds since the Unix epoch for a UTC moment; timegm reads the fields as UTC, so the result
// does not depend on the machine's time zone.
std::int64_t Utc(int Year, int Month, int Day, int Hour, int Minute, int Second) {
    std::tm tm {};
    tm.tm_year = Year - 1900;
    tm.tm_mon = Month - 1;
    tm.tm_mday = Day;
    tm.tm_hour = Hour;
    tm.tm_min = Minute;
    tm.tm_sec = Second;
    return static_cast<std::int64_t>(::timegm(&tm));
}

// Expected back as DTSTAMP 20261210T120005Z.
const std::int64_t Stamp = Utc(2026, 12, 10, 12, 0, 5);
const TDateTime Monday = At(2026, 12, 14);

// Runs ExportIcs with the fixed stamp; its notes are handed back only when Notes is given.
std::string Export(const std::vector<TEventItem>& Items, std::vector<std::string>* Notes = nullptr) {
    std::vector<std::string> notes;
    std::string text = ExportIcs(Items, Stamp, notes);
    if (Notes) *Notes = notes;
    return text;
}

TEST(IcsExport, OnceAndWeeklyTasksReadBack) {
    // The deadline is 09:00 plus a quarter second, which DTSTART must drop. The summary holds a
    // semicolon, a comma and a backslash, each escaped by the export.
    TEventItem once = OnceTask("Dentist; bring card, \\ too", Monday + 9.0 / 24 + 0.25 / 86400,
                               At(2026, 12, 1));
    once.LongText = {"Line one", "Line, two; three"};
    // ISO days 1, 3, 5 and 7 must come out as BYDAY=MO,WE,FR,SU.
    TEventItem weekly = WeeklyTask("Gym \xe2\x82\xac", Monday + 18.5 / 24, At(2026, 12, 7), {1, 3, 5, 7});
    const TComponent calendar = Calendar(Export({once, weekly}));
    EXPECT_EQ(calendar.Kind, "VCALENDAR");
    EXPECT_EQ(calendar.Get("VERSION"), "2.0");
    EXPECT_EQ(calendar.Get("PRODID"), "-//Quorvane//Norvella 1.1//EN");
    const std::vector<TComponent> events = Events(calendar);
    ASSERT_EQ(events.size(), 2u);

    const TComponent& first = events[0];
    EXPECT_EQ(first.Get("DTSTART"), "20261214T090000");   // floating local time, to the second
    EXPECT_EQ(first.Get("DTSTAMP"), "20261210T120005Z");
    EXPECT_FALSE(first.Has("RRULE"));
    EXPECT_FALSE(first.Has("DTEND"));
    EXPECT_EQ(Unescape(first.Get("SUMMARY")), once.ShortText);
    EXPECT_EQ(first.Get("SUMMARY"), "Dentist\\; bring card\\, \\\\ too");
    // The LongText lines are joined with a newline, which the export escapes and Unescape turns
    // back.
    EXPECT_EQ(Unescape(first.Get("DESCRIPTION")), "Line one\nLine, two; three");
    ASSERT_EQ(first.Children.size(), 1u);
    const TComponent& alarm = first.Children[0];
    EXPECT_EQ(alarm.Kind, "VALARM");
    EXPECT_EQ(alarm.Get("ACTION"), "DISPLAY");
    // PT0S puts the alarm at the event's start.
    EXPECT_EQ(alarm.Get("TRIGGER"), "PT0S");
    EXPECT_EQ(Unescape(alarm.Get("DESCRIPTION")), once.ShortText);

    const TComponent& second = events[1];
    EXPECT_EQ(second.Get("DTSTART"), "20261214T183000");
    EXPECT_EQ(second.Get("RRULE"), "FREQ=WEEKLY;BYDAY=MO,WE,FR,SU");
    EXPECT_EQ(Unescape(second.Get("SUMMARY")), "Gym \xe2\x82\xac");
    // Without long text, no DESCRIPTION is written.
    EXPECT_FALSE(second.Has("DESCRIPTION"));
    ASSERT_EQ(second.Children.size(), 1u);
    EXPECT_EQ(second.Children[0].Get("TRIGGER"), "PT0S");

    for (const TComponent& event : events) {
        EXPECT_NE(event.Get("UID").find('@'), std::string::npos);
    }
    EXPECT_NE(first.Get("UID"), second.Get("UID"));
}

// Which tasks repeat, which carry an alarm: as the due check treats them.
TEST(IcsExport, RecurrenceAndAlarmFollowTheDueCheck) {
    TEventItem done = OnceTask("alert already shown", Monday, 0);
    done.AlertPending = false;
    TEventItem kept = WeeklyTask("kept past occurrence", Monday - 7, 0, {1}, true);
    kept.IsOld = true;
    kept.AlertPending = false;
    TEventItem noDay = WeeklyTask("no weekday chosen", Monday, 0, {});
    TEventItem bothFlags = WeeklyTask("once and weekly", Monday, 0, {1});
    bothFlags.Once = true;
    TEventItem rolling = WeeklyTask("weekly, alert raised", Monday, 0, {1});
    rolling.AlertPending = false;
    // For each case, whether the event carries an RRULE and whether it has a VALARM child. A once
    // task whose alert was shown has no alarm. An old weekly task with its alert cleared is a
    // single event with no alarm. A weekly task with no day chosen is a single event. Once set
    // alongside weekdays makes a single event. A weekly task whose alert was raised still repeats
    // and keeps its alarm.
    const struct {
        TEventItem Item;
        bool Recurs, Alarm;
    } cases[] = {
        {OnceTask("once", Monday, 0), false, true},
        {done, false, false},
        {kept, false, false},
        {noDay, false, true},
        {bothFlags, false, true},
        {rolling, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item.ShortText);
        const std::vector<TComponent> events = Events(Calendar(Export({c.Item})));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].Has("RRULE"), c.Recurs);
        EXPECT_EQ(events[0].Children.size(), c.Alarm ? 1u : 0u);
    }
}

// A weekly task whose deadline is on a day it does not recur on falls due
// once at that deadline, then on its chosen days.
TEST(IcsExport, ADeadlineOffTheChosenDaysIsAnEventOfItsOwn) {
    // The deadline is Monday less one day plus 0.75, that is Sunday 2026-12-13 at 18:00, while the
    // task recurs only on Tuesdays and Thursdays.
    const TEventItem sunday = WeeklyTask("sunday deadline", Monday - 1 + 0.75, 0, {2, 4});
    const std::vector<TComponent> events = Events(Calendar(Export({sunday})));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Get("DTSTART"), "20261213T180000");
    EXPECT_FALSE(events[0].Has("RRULE"));
    EXPECT_EQ(events[1].Get("DTSTART"), "20261215T180000");   // the Tuesday after
    EXPECT_EQ(events[1].Get("RRULE"), "FREQ=WEEKLY;BYDAY=TU,TH");
    // The one-off event and the series each need a UID of their own.
    EXPECT_NE(events[0].Get("UID"), events[1].Get("UID"));
}

TEST(IcsExport, TasksWithoutAValidDeadlineAreLeftOutWithANote) {
    std::vector<std::string> notes;
    // A NaN deadline cannot be exported; the valid task after it still is.
    const std::string text =
        Export({OnceTask("broken", std::nan(""), 0), OnceTask("fine", Monday, 0)}, &notes);
    const std::vector<TComponent> events = Events(Calendar(text));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Get("SUMMARY"), "fine");
    ASSERT_EQ(notes.size(), 1u);
    // The note gives the task's index in the list and its short text in quotes.
    EXPECT_EQ(notes[0], "task 0 (\"broken\") has no valid deadline: left out");
}

// Calendar programs match events by UID on a second import.
TEST(IcsExport, UidsStayFromOneExportToTheNextAndAreUnique) {
    // The UIDs of an export's events, in the order written.
    const auto uids = [](const std::string& Text) {
        std::vector<std::string> list;
        for (const TComponent& e : Events(Calendar(Text))) list.push_back(e.Get("UID"));
        return list;
    };
    // Two records are identical and a third differs only by a day; each must still get a UID of
    // its own.
    const std::vector<TEventItem> items = {
        WeeklyTask("weekly", Monday + 0.375, At(2026, 12, 7), {1}),
        OnceTask("same", Monday, 0),
        OnceTask("same", Monday, 0),
        OnceTask("same", Monday + 1, 0),
    };
    const std::vector<std::string> before = uids(Export(items));
    ASSERT_EQ(before.size(), 4u);
    EXPECT_EQ(std::set<std::string>(before.begin(), before.end()).size(), 4u);
    std::vector<std::string> notes;
    // A stamp one day later must not change any UID.
    EXPECT_EQ(uids(ExportIcs(items, Stamp + 86400, notes)), before);
    // The weekly task falls due and moves on a week: still the same event.
    CEvent events(items);
    TWalkItem row;
    // Walking the list to Monday 12:00 lets the weekly task, due at 09:00, fall due, which moves
    // its deadline on. Only that side effect is wanted, so the loop body is empty.
    while (events.NextItem(Monday + 0.5, true, row)) {
    }
    ASSERT_NE(events.GetItems()[0].Deadline, items[0].Deadline);
    std::vector<std::string> after = uids(Export(events.GetItems()));
    // Compared as sets, so only which UIDs appear counts, not their order.
    EXPECT_EQ(std::set<std::string>(after.begin(), after.end()),
              std::set<std::string>(before.begin(), before.end()));
}

TEST(IcsExport, LongLinesFoldAtSeventyFiveOctetsOnCharacterBoundaries) {
    TEventItem item = OnceTask(std::string(50, 'x'), Monday, 0);
    std::string line;
    // Each repetition is 11 octets: characters of 1, 2, 3 and 4 octets, plus a comma that the
    // export escapes to 2. Fold points therefore land inside characters of every length.
    for (int i = 0; i < 40; ++i) line += "a\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80,";   // 1 + 2 + 3 + 4 octets
    item.LongText = {line, line};
    const std::string text = Export({item});
    for (const std::string& physical : PhysicalLines(text)) {
        // CRLF is already stripped, so the 75 octets include the leading space of a continuation
        // line. Valid UTF-8 on each line shows that no character was split.
        EXPECT_LE(physical.size(), 75u) << physical;
        EXPECT_TRUE(IsValidUtf8(physical)) << physical;
    }
    const std::vector<TComponent> events = Events(Calendar(text));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Unescape(events[0].Get("DESCRIPTION")), line + "\n" + line);
}

TEST(IcsExport, FoldAndEscapeEdges) {
    EXPECT_EQ(IcsFoldLine(std::string(75, 'a')), std::string(75, 'a') + "\r\n");
    // One octet past 75 goes to a continuation line that starts with a space.
    EXPECT_EQ(IcsFoldLine(std::string(76, 'a')), std::string(75, 'a') + "\r\n a\r\n");
    // A continuation holds the space plus 74 octets, 75 in all, so 149 octets fold into exactly
    // two lines.
    EXPECT_EQ(IcsFoldLine(std::string(75 + 74, 'a')),
              std::string(75, 'a') + "\r\n " + std::string(74, 'a') + "\r\n");
    // A two-octet character at octets 75 and 76 moves to the next line whole.
    EXPECT_EQ(IcsFoldLine(std::string(74, 'a') + "\xc3\xa4"),
              std::string(74, 'a') + "\r\n \xc3\xa4\r\n");
    // Backslash, semicolon and comma are escaped, and CRLF, LF and CR each become one escaped n.
    // Tab is kept, while other control characters such as BEL and DEL are dropped. A colon needs
    // no escaping.
    const struct {
        const char* In;
        const char* Out;
    } cases[] = {
        {"a\\b;c,d", "a\\\\b\\;c\\,d"},
        {"one\r\ntwo\nthree\rfour", "one\\ntwo\\nthree\\nfour"},
        {"tab\there", "tab\there"},
        {"bell\x07 and del\x7f", "bell and del"},
        {"Caf\xe9", "Caf\xc3\xa9"},   // stored Windows-1252 comes out as UTF-8
        {":colon", ":colon"},
    };
    for (const auto& c : cases) EXPECT_EQ(IcsEscapeText(c.In), c.Out) << c.In;
}

}  // namespace
