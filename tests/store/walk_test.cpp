// The walk: rows handed out, the due check, alerts, and the roll-forward of
// weekday-recurring tasks, which always ends.
#include "core.h"

#include "store_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

using store_test::At;
using store_test::OnceTask;
using store_test::PlusSeconds;
using store_test::TScratchDir;
using store_test::WeeklyTask;

// Monday 2026-12-14 09:00 and a moment shortly after it.
const TDateTime Monday9 = At(2026, 12, 14, 9);
// JustAfter is five seconds past Monday9, so a deadline at Monday9 is just overdue; this gives the
// "- 00:00:05" time text checked below.
const TDateTime JustAfter = At(2026, 12, 14, 9, 0, 5);

// Calls NextItem until it returns false and collects every row of one walk. ShowAll defaults to
// true, so records not yet started are included.
std::vector<TWalkItem> WholeWalk(CEvent& Events, TDateTime Now, bool ShowAll = true) {
    std::vector<TWalkItem> rows;
    TWalkItem row;
    while (Events.NextItem(Now, ShowAll, row)) {
        rows.push_back(row);
        if (rows.size() > 1'000'000) break;   // a runaway walk fails below, not here
    }
    return rows;
}

// Collects through TakeAlerts the alerts raised by the walks so far. Tests call it again after a
// later walk to show that an alert is not raised twice.
std::vector<TAlertItem> Alerts(CEvent& Events) {
    std::vector<TAlertItem> alerts;
    Events.TakeAlerts(alerts);
    return alerts;
}

// SetUp fixes LC_TIME to "C" so that date texts such as "12/15/26" compared below do not depend on
// the machine's locale.
class Walk : public ::testing::Test {
protected:
    void SetUp() override { std::setlocale(LC_TIME, "C"); }
};

// The deadline is one day and half an hour after Monday9, which dfDays shows as "1 day". The long
// text is the lines joined with "\r\n", each line ending with one.
TEST_F(Walk, HandsOutEveryRecordThenEnds) {
    TEventItem task = OnceTask("Standup", At(2026, 12, 15, 9, 30), At(2026, 12, 1));
    task.LongText = {"room 4", "bring notes"};
    task.DisplayFormat = dfDays;
    CEvent events(std::vector<TEventItem>{task, OnceTask("Later", At(2027, 1, 1), At(2026, 12, 1))});
    TWalkItem row;
    ASSERT_TRUE(events.NextItem(Monday9, false, row));
    EXPECT_EQ(row.RowText, "12/15/26   09:30:00  Standup");
    EXPECT_EQ(row.TimeText, "1 day");
    EXPECT_EQ(row.ShortText, "Standup");
    EXPECT_EQ(row.LongText, "room 4\r\nbring notes\r\n");
    EXPECT_EQ(row.Deadline, task.Deadline);
    EXPECT_EQ(row.Start, task.Start);
    EXPECT_EQ(row.Index, 0);
    ASSERT_TRUE(events.NextItem(Monday9, false, row));
    EXPECT_EQ(row.Index, 1);
    // After the last record NextItem returns false once, and the next call begins a new walk at
    // record 0. A caller must therefore read false as the end of a walk, not as an empty list.
    EXPECT_FALSE(events.NextItem(Monday9, false, row));
    ASSERT_TRUE(events.NextItem(Monday9, false, row));   // a new walk
    EXPECT_EQ(row.Index, 0);
    // Neither record is due at Monday9, so the walk raises no alert.
    EXPECT_TRUE(Alerts(events).empty());
}

TEST_F(Walk, RowTextFollowsAChangedDeadline) {
    CEvent events(std::vector<TEventItem>{WeeklyTask("Weekly", Monday9, At(2026, 12, 1), {1})});
    WholeWalk(events, At(2026, 12, 10));
    ASSERT_EQ(WholeWalk(events, At(2026, 12, 10))[0].RowText, "12/14/26   09:00:00  Weekly");
    // At JustAfter the Monday deadline has passed, so this walk rolls the task on by seven days.
    // The next walk must show the new date in RowText, not the text made before the roll.
    WholeWalk(events, JustAfter);   // rolls to the next Monday
    EXPECT_EQ(WholeWalk(events, JustAfter)[0].RowText, "12/21/26   09:00:00  Weekly");
}

// The three records start in a minute, in half a millisecond and tomorrow. Without ShowAll only a
// start within a millisecond of now counts as started.
TEST_F(Walk, SkipsTasksNotStartedUnlessShowAll) {
    const TDateTime now = At(2026, 12, 14, 12);
    CEvent events(std::vector<TEventItem>{
        OnceTask("in a minute", At(2026, 12, 20), PlusSeconds(now, 60)),
        OnceTask("within a millisecond", At(2026, 12, 21), now + 0.5 * OneMillisecond),
        OnceTask("tomorrow", At(2026, 12, 22), At(2026, 12, 15))});
    const auto rows = WholeWalk(events, now, false);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ShortText, "within a millisecond");
    // Index is the record's place in the list (1), not the row's place in the walk (0).
    EXPECT_EQ(rows[0].Index, 1);
    EXPECT_EQ(events.GetCount(false, now), 2);   // dates only: the one in a minute counts
    EXPECT_EQ(WholeWalk(events, now, true).size(), 3u);
}

TEST_F(Walk, OnceTaskAlertsOnceAndStaysOverdue) {
    TScratchDir dir;
    {
        // The store is opened on a scratch directory so that the cleared alert flag is written out
        // and read back by the second instance below.
        CEvent events(dir.Dir());
        TEventItem task = OnceTask("Call", Monday9, At(2026, 12, 1));
        task.LongText = {std::string(200, 'a'), std::string(200, 'b')};
        events.Add(task);
        const auto rows = WholeWalk(events, JustAfter);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].TimeText, "- 00:00:05");
        const auto alerts = Alerts(events);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].ShortText, "Call");
        // The two lines joined with "\r\n" make 402 characters. The alert keeps the first 255: 200
        // 'a', the two line-break characters, then 53 'b'.
        EXPECT_EQ(alerts[0].LongText, std::string(200, 'a') + "\r\n" + std::string(53, 'b'));
        EXPECT_EQ(alerts[0].Deadline, Monday9);
        // A walk a day later raises no second alert and leaves the deadline as it was: a once task
        // is never rolled on.
        WholeWalk(events, JustAfter + 1);
        EXPECT_TRUE(Alerts(events).empty());
        EXPECT_EQ(events.Item(0)->Deadline, Monday9);
    }
    CEvent restarted(dir.Dir());   // the cleared flag was saved
    WholeWalk(restarted, JustAfter + 2);
    EXPECT_TRUE(Alerts(restarted).empty());
}

TEST_F(Walk, AlertLongTextIsCutToCharacters) {
    std::string euros;
    // 300 three-byte characters make 900 bytes. The alert keeps 255 characters, that is 765 bytes,
    // so the cut counts characters and never splits one.
    for (int i = 0; i < 300; ++i) euros += "\xe2\x82\xac";
    TEventItem task = OnceTask("x", Monday9, 0);
    task.LongText = {euros};
    CEvent events(std::vector<TEventItem>{task});
    WholeWalk(events, JustAfter);
    const auto alerts = Alerts(events);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].LongText, euros.substr(0, 255 * 3));
}

// Each weekday set rolls the Monday9 task to the first chosen weekday after it: {1} gives Monday
// the 21st, {1, 3} Wednesday the 16th, {5} Friday the 18th. Start becomes the passed deadline, and
// AlertPending is set again for the new occurrence.
TEST_F(Walk, WeeklyTaskRollsToItsNextWeekday) {
    const struct {
        std::initializer_list<int> Days;
        TDateTime Next;
    } cases[] = {
        {{1}, At(2026, 12, 21, 9)},
        {{1, 3}, At(2026, 12, 16, 9)},
        {{5}, At(2026, 12, 18, 9)},
    };
    for (const auto& c : cases) {
        CEvent events(std::vector<TEventItem>{WeeklyTask("Weekly", Monday9, At(2026, 12, 7, 9), c.Days)});
        const auto rows = WholeWalk(events, JustAfter);
        ASSERT_EQ(rows.size(), 1u);
        const TEventItem& rolled = *events.Item(0);
        EXPECT_EQ(ToMilliseconds(rolled.Deadline), ToMilliseconds(c.Next));
        EXPECT_EQ(rolled.Start, Monday9);
        EXPECT_TRUE(rolled.AlertPending);
        EXPECT_EQ(rows[0].TimeText, RemainingText(dfNormal, Monday9, c.Next, JustAfter));
        EXPECT_EQ(Alerts(events).size(), 1u);
    }
}

TEST_F(Walk, MissedOccurrencesGiveOneAlertWithoutShowOld) {
    // Deadline two weeks and a day ago: three Mondays have passed.
    const TDateTime now = At(2026, 12, 29, 12);
    CEvent events(std::vector<TEventItem>{WeeklyTask("Weekly", Monday9, At(2026, 12, 7), {1})});
    EXPECT_EQ(WholeWalk(events, now).size(), 1u);
    EXPECT_EQ(Alerts(events).size(), 1u);
    EXPECT_EQ(events.GetCount(true, now), 1);
    // The passed Mondays (14th, 21st, 28th) give one row and one alert, and the deadline jumps
    // straight to the first Monday after now, January 4th.
    EXPECT_EQ(ToMilliseconds(events.Item(0)->Deadline), ToMilliseconds(At(2027, 1, 4, 9)));
    EXPECT_EQ(events.Item(0)->Start, Monday9);
}

TEST_F(Walk, ShowOldKeepsEachMissedOccurrence) {
    const TDateTime now = At(2026, 12, 29, 12);
    TEventItem task = WeeklyTask("Weekly", Monday9, At(2026, 12, 7), {1}, true);
    task.DisplayFormat = dfHours;
    // The walk is expected to hold Early first, then the kept copies for the 14th, 21st and 28th,
    // then the live record. That makes the five records and four alerts checked below.
    CEvent events(std::vector<TEventItem>{OnceTask("Early", At(2026, 12, 1), 0), task});
    events.Sort(false);
    const auto rows = WholeWalk(events, now);
    // The task keeps all its passed occurrences in one step, which restarts
    // the walk at the first record once.
    int restarts = 0;
    // A row whose Index is not above the previous row's goes back to an earlier record, which
    // counts as a restart of the walk.
    for (std::size_t i = 1; i < rows.size(); ++i) restarts += rows[i].Index <= rows[i - 1].Index;
    EXPECT_EQ(restarts, 1);
    const auto alerts = Alerts(events);
    ASSERT_EQ(alerts.size(), 4u);   // the once task and three occurrences
    EXPECT_EQ(alerts[1].Deadline, Monday9);
    EXPECT_EQ(ToMilliseconds(alerts[3].Deadline), ToMilliseconds(At(2026, 12, 28, 9)));
    ASSERT_EQ(events.GetCount(true, now), 5);
    const TDateTime kept[] = {Monday9, At(2026, 12, 21, 9), At(2026, 12, 28, 9)};
    for (int i = 0; i < 3; ++i) {
        const TEventItem& old = *events.Item(i + 1);
        EXPECT_TRUE(old.IsOld);
        EXPECT_FALSE(old.AlertPending);
        // The kept copies are reset to dfNormal with the alert off, while their ShowOld and
        // weekday flags stay as the task's; the live record keeps its dfHours.
        EXPECT_EQ(old.DisplayFormat, dfNormal);
        EXPECT_EQ(ToMilliseconds(old.Deadline), ToMilliseconds(kept[i]));
        EXPECT_TRUE(old.ShowOld);
        EXPECT_TRUE(old.Monday);
    }
    const TEventItem& live = *events.Item(4);
    EXPECT_FALSE(live.IsOld);
    EXPECT_TRUE(live.AlertPending);
    EXPECT_EQ(live.DisplayFormat, dfHours);
    EXPECT_EQ(ToMilliseconds(live.Deadline), ToMilliseconds(At(2027, 1, 4, 9)));
    // The sort after keeping uses the direction of the last Sort call, ascending here.
    EXPECT_TRUE(events.IsAscending());
}

TEST_F(Walk, ShowOldResortsInTheLastDirection) {
    const TDateTime now = At(2026, 12, 15, 12);
    CEvent events(std::vector<TEventItem>{OnceTask("Late", At(2027, 6, 1), 0),
                                          WeeklyTask("Weekly", Monday9, 0, {1}, true)});
    // Sorted descending, the copy kept for Monday the 14th must land after the live record rolled
    // to the 21st, and the list must stay descending.
    events.Sort(true);
    WholeWalk(events, now);
    ASSERT_EQ(events.GetCount(true, now), 3);
    EXPECT_EQ(events.Item(0)->ShortText, "Late");
    EXPECT_FALSE(events.Item(1)->IsOld);
    EXPECT_TRUE(events.Item(2)->IsOld);
    EXPECT_FALSE(events.IsAscending());
}

// A task with no chosen weekday, with or without ShowOld, raises one alert, keeps its deadline,
// clears AlertPending and gets no kept copies. A second walk raises nothing.
TEST_F(Walk, ATaskWithNoWeekdayIsHandledAsOnceOnly) {
    for (const bool showOld : {false, true}) {
        CEvent events(std::vector<TEventItem>{WeeklyTask("No day", Monday9, 0, {}, showOld)});
        EXPECT_EQ(WholeWalk(events, JustAfter).size(), 1u);
        EXPECT_EQ(Alerts(events).size(), 1u);
        EXPECT_EQ(events.Item(0)->Deadline, Monday9);
        EXPECT_FALSE(events.Item(0)->AlertPending);
        WholeWalk(events, JustAfter);
        EXPECT_TRUE(Alerts(events).empty());
    }
}

TEST_F(Walk, FarPastDeadlinesEndQuickly) {
    const TDateTime now = At(2026, 12, 16, 10);
    // Now is Wednesday the 16th at 10:00. Tuesday the 15th at 8:15 has passed, so for Tuesday or
    // Friday the next occurrence is Friday the 18th at 8:15, however old the deadline.
    for (const TDateTime deadline : {At(1, 1, 1, 8, 15), At(1900, 1, 1, 8, 15), At(2016, 12, 1, 8, 15)}) {
        SCOPED_TRACE(IsoText(deadline));
        {
            CEvent events(std::vector<TEventItem>{WeeklyTask("Old", deadline, 0, {2, 5})});
            EXPECT_EQ(WholeWalk(events, now).size(), 1u);   // one step, however far
            const TEventItem& rolled = *events.Item(0);
            EXPECT_EQ(ToMilliseconds(rolled.Deadline), ToMilliseconds(At(2026, 12, 18, 8, 15)));
            EXPECT_EQ(Alerts(events).size(), 1u);
        }
        {
            // Keeping the passed occurrences: one step keeps them all (up to
            // the cap) and restarts the walk once, over the kept records.
            CEvent events(std::vector<TEventItem>{WeeklyTask("Old", deadline, 0, {2, 5}, true)});
            const auto rows = WholeWalk(events, now);
            // However far back the deadline lies, only MaxKeptPerWalk copies are kept. Past that
            // cap the live record still lands on the next occurrence after now.
            ASSERT_EQ(events.GetCount(true, now), CEvent::MaxKeptPerWalk + 1);
            // One row for the pass that keeps the copies, then one row per record after the single
            // restart.
            EXPECT_EQ(rows.size(), 1u + events.GetCount(true, now));
            EXPECT_EQ(ToMilliseconds(events.GetItems().back().Deadline),
                      ToMilliseconds(At(2026, 12, 18, 8, 15)));
        }
    }
}

TEST_F(Walk, ManyOverdueTasksKeepingOccurrencesRestartTheWalkOncePerTask) {
    // Twenty daily tasks a year overdue, among others not due.
    const TDateTime now = At(2026, 12, 16, 10);
    constexpr int Overdue = 20;
    std::vector<TEventItem> items;
    // Fifty once tasks not due yet, plus twenty daily tasks a year overdue. Each daily task is one
    // minute (1/1440 of a day) later than the one before.
    for (int i = 0; i < 50; ++i) items.push_back(OnceTask("later " + std::to_string(i), now + 1 + i, 0));
    for (int i = 0; i < Overdue; ++i) {
        items.push_back(WeeklyTask("daily " + std::to_string(i), now - 365 + i / 1440.0, 0,
                                   {1, 2, 3, 4, 5, 6, 7}, true));
    }
    CEvent events(items);
    events.Sort(false);
    const auto rows = WholeWalk(events, now);
    const int count = events.GetCount(true, now);
    // Task 0 falls due at 10:00 exactly, which is now and so not after it, so today's occurrence
    // is kept too. The other tasks are due from 10:01 on, after now.
    EXPECT_EQ(count, 50 + Overdue + Overdue * 365 + 1);   // the first also keeps today's
    int restarts = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) restarts += rows[i].Index <= rows[i - 1].Index;
    // Each overdue task keeps all its copies in one step, so there is one restart per task:
    // twenty.
    EXPECT_EQ(restarts, Overdue);
    // Each pass over the list yields at most one row per record.
    EXPECT_LE(rows.size(), static_cast<std::size_t>((Overdue + 1) * count));
    // One alert per kept copy: the 20 × 365 + 1 copies counted above.
    EXPECT_EQ(Alerts(events).size(), static_cast<std::size_t>(Overdue * 365 + 1));
}

TEST_F(Walk, ShowOldKeepsAtMost366OccurrencesPerRecordInOneWalk) {
    // Ten years of missed Mondays.
    const TDateTime now = At(2026, 12, 16, 10);
    // Ten years of missed Mondays and Tuesdays give each task far more occurrences than the cap.
    // Each task must keep exactly MaxKeptPerWalk copies, and its live record must land within the
    // week after now.
    CEvent events(std::vector<TEventItem>{WeeklyTask("Old", At(2016, 12, 5, 9), 0, {1}, true),
                                          WeeklyTask("Other", At(2016, 12, 6, 9), 0, {2}, true)});
    events.Sort(false);
    WholeWalk(events, now);
    int keptOld = 0, keptOther = 0;
    for (const TEventItem& item : events.GetItems()) {
        if (item.IsOld) (item.ShortText == "Old" ? keptOld : keptOther)++;
        if (!item.IsOld) {
            EXPECT_GT(item.Deadline, now);
            EXPECT_LT(item.Deadline, now + 7);
        }
    }
    EXPECT_EQ(keptOld, CEvent::MaxKeptPerWalk);
    EXPECT_EQ(keptOther, CEvent::MaxKeptPerWalk);
    EXPECT_EQ(Alerts(events).size(), 2u * (CEvent::MaxKeptPerWalk + 1));
    // The next walk has nothing more to keep.
    WholeWalk(events, now);
    // The live deadlines now lie after now, so a walk at the same moment keeps nothing more: 2
    // live records plus the copies of both tasks.
    EXPECT_EQ(events.GetCount(true, now), 2 + 2 * CEvent::MaxKeptPerWalk);
}

// NaN never equals itself, so two NaN moments are taken as the same here; the "nonsense" record
// below has a NaN deadline.
bool SameMoment(TDateTime A, TDateTime B) { return A == B || (std::isnan(A) && std::isnan(B)); }

// A walk that makes fewer texts (the list view makes them only for the rows
// on screen) hands out the same records, raises the same alerts and leaves
// the same list behind, walk after walk.
TEST_F(Walk, FewerTextsChangeNothingButTheTexts) {
    const TDateTime start = At(2026, 12, 1);
    std::vector<TEventItem> records = {
        OnceTask("due, alert", Monday9, start),
        OnceTask("due, no alert", At(2026, 12, 13), start),
        OnceTask("ahead", At(2026, 12, 20), start),
        OnceTask("not started", At(2026, 12, 30), At(2026, 12, 16)),
        WeeklyTask("weekly", At(2026, 11, 30, 9), At(2026, 11, 20), {1, 4}),
        WeeklyTask("keeps", At(2026, 12, 7, 8), At(2026, 11, 30), {1}, true),
        WeeklyTask("no weekday", At(2026, 12, 10), start, {}),
        OnceTask("nonsense", std::numeric_limits<double>::quiet_NaN(), start),
    };
    records[0].LongText = {"first line", "second line"};
    records[4].LongText = {"weekly notes"};
    records[2].DisplayFormat = dfDays;
    const unsigned masks[] = {wtNoTexts, wtTimeText, wtRowText | wtTimeText | wtShortText,
                              wtLongText};
    // The moments fall before, at and after the due times of the records, so some steps roll a
    // record and some only show it.
    const TDateTime moments[] = {Monday9, JustAfter, At(2026, 12, 17, 9), At(2026, 12, 24)};
    for (const bool showAll : {false, true}) {
        for (const unsigned mask : masks) {
            SCOPED_TRACE(::testing::Message() << "mask " << mask << " showAll " << showAll);
            CEvent full(records);
            CEvent few(records);
            for (const TDateTime now : moments) {
                TWalkItem a, b;
                int steps = 0;
                while (true) {
                    const bool more = full.NextItem(now, showAll, a);
                    // The two stores are stepped in lockstep, so any difference in where a walk
                    // ends fails at once.
                    ASSERT_EQ(few.NextItem(now, showAll, b, mask), more);
                    if (!more) break;
                    // Stops a walk that never ends instead of hanging the test.
                    ASSERT_LT(++steps, 1000);
                    EXPECT_EQ(b.Index, a.Index);
                    EXPECT_TRUE(SameMoment(b.Deadline, a.Deadline));
                    EXPECT_TRUE(SameMoment(b.Start, a.Start));
                    EXPECT_EQ(b.Rolled, a.Rolled);
                    // Overdue must match a time text that starts with '-', as in "- 00:00:05".
                    EXPECT_EQ(a.Overdue, !a.TimeText.empty() && a.TimeText.front() == '-');
                    EXPECT_EQ(b.Overdue, a.Overdue);
                    // A step that changed its record makes every text.
                    const unsigned made = a.Rolled ? unsigned(wtAllTexts) : mask;
                    EXPECT_EQ(b.RowText, made & wtRowText ? a.RowText : "");
                    EXPECT_EQ(b.TimeText, made & wtTimeText ? a.TimeText : "");
                    EXPECT_EQ(b.ShortText, made & wtShortText ? a.ShortText : "");
                    EXPECT_EQ(b.LongText, made & wtLongText ? a.LongText : "");
                    if (!a.Rolled) {
                        // For a record the step did not change, RowTextOf must give the same text
                        // the full walk made.
                        EXPECT_EQ(few.RowTextOf(a.Index), a.RowText);
                    }
                }
                const auto fewAlerts = Alerts(few), fullAlerts = Alerts(full);
                ASSERT_EQ(fewAlerts.size(), fullAlerts.size());
                for (std::size_t i = 0; i < fullAlerts.size(); ++i) {
                    EXPECT_EQ(fewAlerts[i].ShortText, fullAlerts[i].ShortText);
                    EXPECT_EQ(fewAlerts[i].LongText, fullAlerts[i].LongText);
                    EXPECT_TRUE(SameMoment(fewAlerts[i].Deadline, fullAlerts[i].Deadline));
                }
                // Both stores must end with the same serialized list, so making fewer texts never
                // changes what would be saved.
                EXPECT_EQ(SerializeTaskFile(few.GetItems()), SerializeTaskFile(full.GetItems()));
            }
        }
    }
}

TEST_F(Walk, NonsenseMomentsEndTheWalk) {
    // NaN, both infinities and ±1e300 are tried as a deadline, as a start and as now itself. Each
    // walk must end within a few rows instead of rolling on without end.
    const double odd[] = {std::numeric_limits<double>::quiet_NaN(),
                          -std::numeric_limits<double>::infinity(), -1e300, 1e300,
                          std::numeric_limits<double>::infinity()};
    for (const double v : odd) {
        SCOPED_TRACE(v);
        CEvent events(std::vector<TEventItem>{WeeklyTask("deadline", v, 0, {1, 2, 3}, true),
                                              WeeklyTask("start", Monday9, v, {1}, true),
                                              WeeklyTask("plain", Monday9, 0, {1}, false)});
        const auto rows = WholeWalk(events, JustAfter);
        EXPECT_LT(rows.size(), 20u);
        const auto nowRows = WholeWalk(events, v);   // Now itself nonsense
        EXPECT_LT(nowRows.size(), 20u);
    }
}

}  // namespace
