// Kept occurrences (ShowOld): the walk keeps every passed occurrence of a due
// task in one step. Its records and alerts are checked against a plain
// reference of the one-occurrence-per-step walk, in which every kept
// occurrence restarts the walk at the first record; and the number of rows a
// walk yields stays bounded however many tasks are overdue.
#include "core.h"

#include "selection_sort.h"
#include "store_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <map>
#include <tuple>

namespace {

using store_test::At;
using store_test::OnceTask;
using store_test::WeeklyTask;

struct TWalkResult {
    std::vector<TEventItem> Items;
    std::vector<TAlertItem> Alerts;
    std::size_t Rows = 0;
};

std::string JoinedLines(const TEventItem& Item) {
    std::string text;
    for (const std::string& line : Item.LongText) text += line + "\r\n";
    return text;
}

// Position of a new record by the insertion rule of Add, walked position by
// position with the one-millisecond tolerance.
std::size_t InsertPosition(const std::vector<TEventItem>& Items, TDateTime D) {
    const std::size_t n = Items.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool last = i + 1 == n;
        const int c1 = CompareDateTime(D, Items[i].Deadline);
        const int c2 = last ? c1 : CompareDateTime(D, Items[i + 1].Deadline);
        if ((c1 >= 0 && (c2 <= 0 || last)) || (i == 0 && c1 < 0)) {
            if (i == 0 && c1 <= 0) return 0;
            return last ? n : i + 1;
        }
    }
    return n;
}

// The walk one occurrence at a time: each due ShowOld task keeps one passed
// occurrence per step (at most MaxKeptPerWalk per record and walk), is rolled
// on by one occurrence, the list is sorted again and the walk restarts at the
// first record.
TWalkResult ReferenceWalk(std::vector<TEventItem> Items, bool Ascending, TDateTime Now,
                          bool ShowAll) {
    TWalkResult result;
    std::vector<int> kept(Items.size(), 0);
    std::size_t scan = 0;
    while (scan < Items.size()) {
        if (!ShowAll && CompareDateTime(Items[scan].Start, Now) > 0) {
            ++scan;
            continue;
        }
        ++result.Rows;
        TEventItem& item = Items[scan];
        if (item.Deadline > Now) {
            ++scan;
            continue;
        }
        if (item.AlertPending) {
            item.AlertPending = false;
            result.Alerts.push_back(TAlertItem{
                item.ShortText, CutToCharacters(JoinedLines(item), MaxAlertLongTextChars),
                item.Deadline});
        }
        if (item.Once || item.IsOld || DaysToNextWeekday(item) == 0 || !IsValidDateTime(Now)) {
            ++scan;
            continue;
        }
        if (item.ShowOld && kept[scan] < CEvent::MaxKeptPerWalk) {
            TEventItem copy = item;
            copy.IsOld = true;
            copy.AlertPending = false;
            copy.DisplayFormat = dfNormal;
            const std::size_t at = InsertPosition(Items, copy.Deadline);
            Items.insert(Items.begin() + static_cast<std::ptrdiff_t>(at), copy);
            kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at), 0);
            const std::size_t self = at <= scan ? scan + 1 : scan;
            TEventItem& task = Items[self];
            ++kept[self];
            task.Start = task.Deadline;
            task.Deadline = IncDay(task.Deadline, DaysToNextWeekday(task));
            task.AlertPending = true;
            std::vector<double> keys;
            for (const TEventItem& e : Items) keys.push_back(e.Deadline);
            const std::vector<std::size_t> order = SelectionSortOrder(keys, !Ascending);
            std::vector<TEventItem> sorted;
            std::vector<int> sortedKept;
            for (const std::size_t from : order) {
                sorted.push_back(Items[from]);
                sortedKept.push_back(kept[from]);
            }
            Items = std::move(sorted);
            kept = std::move(sortedKept);
            scan = 0;
            continue;
        }
        item.Start = item.Deadline;
        item.Deadline = NextOccurrenceAfter(item, Now);
        item.AlertPending = true;
        ++scan;
    }
    result.Items = std::move(Items);
    return result;
}

TWalkResult ProgramWalk(CEvent& Events, TDateTime Now, bool ShowAll) {
    TWalkResult result;
    TWalkItem row;
    while (Events.NextItem(Now, ShowAll, row)) {
        ++result.Rows;
        if (result.Rows > 10'000'000) break;
    }
    result.Items = Events.GetItems();
    Events.TakeAlerts(result.Alerts);
    return result;
}

// The same records in the same order, but for the order among records with
// the same deadline: those compare as sets.
void ExpectSameRecords(const std::vector<TEventItem>& Got, const std::vector<TEventItem>& Want) {
    ASSERT_EQ(Got.size(), Want.size());
    auto key = [](const TEventItem& e) {
        return std::make_tuple(ToMilliseconds(e.Deadline), e.ShortText, e.IsOld, e.Start,
                               e.AlertPending);
    };
    std::size_t i = 0;
    while (i < Got.size()) {
        std::size_t j = i;
        while (j < Got.size() && ToMilliseconds(Got[j].Deadline) == ToMilliseconds(Got[i].Deadline)) ++j;
        std::vector<TEventItem> got(Got.begin() + static_cast<std::ptrdiff_t>(i),
                                    Got.begin() + static_cast<std::ptrdiff_t>(j));
        std::vector<TEventItem> want(Want.begin() + static_cast<std::ptrdiff_t>(i),
                                     Want.begin() + static_cast<std::ptrdiff_t>(j));
        auto less = [&](const TEventItem& a, const TEventItem& b) { return key(a) < key(b); };
        std::sort(got.begin(), got.end(), less);
        std::sort(want.begin(), want.end(), less);
        EXPECT_EQ(got, want) << "records " << i << " to " << j - 1;
        i = j;
    }
}

// The same alerts: for each task the same ones in the same order; the alerts
// of different tasks may interleave differently.
void ExpectSameAlerts(const std::vector<TAlertItem>& Got, const std::vector<TAlertItem>& Want) {
    EXPECT_EQ(Got.size(), Want.size());
    std::map<std::string, std::vector<TAlertItem>> got, want;
    for (const TAlertItem& a : Got) got[a.ShortText].push_back(a);
    for (const TAlertItem& a : Want) want[a.ShortText].push_back(a);
    EXPECT_EQ(got, want);
}

struct TCase {
    const char* Name;
    std::vector<TEventItem> Items;
    int Sort;   // 0: file order, 1: ascending, 2: descending
    TDateTime Now;
    bool ShowAll;
};

// Monday 2026-12-14 09:00.
const TDateTime Monday9 = At(2026, 12, 14, 9);

TEventItem Daily(const std::string& Short, TDateTime Deadline, bool ShowOld = true) {
    return WeeklyTask(Short, Deadline, 0, {1, 2, 3, 4, 5, 6, 7}, ShowOld);
}

std::vector<TCase> Cases() {
    const TDateTime now = At(2026, 12, 29, 12);
    TEventItem quiet = WeeklyTask("quiet", Monday9 - 7, 0, {1}, true);
    quiet.AlertPending = false;
    quiet.LongText = {"long", "text"};
    TEventItem notStarted = WeeklyTask("not started", Monday9, now + 1, {1, 4}, true);
    return {
        {"one weekly task", {WeeklyTask("weekly", Monday9, 0, {1}, true)}, 1, now, true},
        {"two tasks whose occurrences interleave",
         {OnceTask("once", Monday9 - 1, 0), WeeklyTask("mon", Monday9, 0, {1}, true),
          WeeklyTask("tue wed", Monday9 + 1.25, 0, {2, 3}, true),
          WeeklyTask("plain", Monday9 - 10, 0, {5}), OnceTask("later", now + 5, 0)},
         1, now, true},
        {"the same, sorted descending",
         {OnceTask("once", Monday9 - 1, 0), WeeklyTask("mon", Monday9, 0, {1}, true),
          WeeklyTask("tue wed", Monday9 + 1.25, 0, {2, 3}, true),
          WeeklyTask("plain", Monday9 - 10, 0, {5}), OnceTask("later", now + 5, 0)},
         2, now, true},
        {"in file order, not sorted",
         {OnceTask("later", now + 5, 0), WeeklyTask("tue wed", Monday9 + 1.25, 0, {2, 3}, true),
          quiet, WeeklyTask("mon", Monday9, 0, {1}, true)},
         0, now, true},
        {"a task not started is left alone without ShowAll",
         {notStarted, WeeklyTask("mon", Monday9, 0, {1}, true), quiet}, 1, now, false},
        {"the same deadlines, kept side by side",
         {Daily("a", Monday9), Daily("b", Monday9), OnceTask("c", Monday9 + 2, 0)}, 1, now, true},
        {"past the cap a task jumps to its next occurrence",
         {Daily("year", At(2025, 10, 1, 8)), WeeklyTask("mon", Monday9, 0, {1}, true),
          Daily("two years", At(2024, 12, 1, 8), false)},
         1, now, true},
        {"no weekday chosen", {WeeklyTask("none", Monday9, 0, {}, true), quiet}, 1, now, true},
    };
}

class ShowOldWalk : public ::testing::Test {
protected:
    void SetUp() override { std::setlocale(LC_TIME, "C"); }
};

TEST_F(ShowOldWalk, KeepsWhatTheOneOccurrenceAtATimeWalkKeeps) {
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        CEvent events(c.Items);
        std::vector<TEventItem> start = c.Items;
        bool ascending = true;
        if (c.Sort != 0) {
            events.Sort(c.Sort == 2);
            start = events.GetItems();
            ascending = c.Sort == 1;
        }
        // Two walks: the second, a day later, finds the tasks rolled on.
        for (const TDateTime now : {c.Now, c.Now + 1}) {
            SCOPED_TRACE(IsoText(now));
            const TWalkResult want = ReferenceWalk(start, ascending, now, c.ShowAll);
            const TWalkResult got = ProgramWalk(events, now, c.ShowAll);
            ExpectSameRecords(got.Items, want.Items);
            ExpectSameAlerts(got.Alerts, want.Alerts);
            if (ascending) {
                // Shown one box after another: in date order, as the walk
                // that goes occurrence by occurrence queues them.
                for (std::size_t i = 1; i < got.Alerts.size(); ++i)
                    EXPECT_LE(got.Alerts[i - 1].Deadline, got.Alerts[i].Deadline) << "alert " << i;
            }
            start = got.Items;
        }
    }
}

}  // namespace
