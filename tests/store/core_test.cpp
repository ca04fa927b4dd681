// The task list in memory: insertion order, access, counting, sorting and
// the alert queue.
#include "core.h"

#include "selection_sort.h"
#include "store_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using store_test::At;
using store_test::OnceTask;
using store_test::PlusSeconds;

const TDateTime Base = At(2026, 6, 1, 9);

// Deadlines at whole steps from Base, far apart compared with the millisecond offsets used below.
TDateTime Day(int n) { return Base + n; }

std::vector<std::string> ShortTexts(const CEvent& Events) {
    std::vector<std::string> texts;
    for (const TEventItem& item : Events.GetItems()) texts.push_back(item.ShortText);
    return texts;
}

// A list in memory with the records in the given order.
std::unique_ptr<CEvent> ListOf(std::initializer_list<std::pair<const char*, TDateTime>> Records) {
    std::vector<TEventItem> items;
    for (const auto& [text, deadline] : Records) items.push_back(OnceTask(text, deadline, 0));
    return std::make_unique<CEvent>(std::move(items));
}

// "b0" lies only half a millisecond after "b" and so counts as equal, which places it in front of
// "b". "d1" lies two milliseconds after "d" and so goes behind it.
TEST(CEventAdd, InsertsInFrontOfTheFirstEqualOrLaterDeadline) {
    CEvent events(std::vector<TEventItem>{});
    events.Add(OnceTask("b", Day(2), 0));
    ASSERT_EQ(events.GetCount(true, Base), 1);
    events.Add(OnceTask("d", Day(4), 0));
    events.Add(OnceTask("a", Day(1), 0));       // earlier than all: first
    events.Add(OnceTask("e", Day(5), 0));       // later than all: last
    events.Add(OnceTask("c", Day(3), 0));
    events.Add(OnceTask("c0", Day(3), 0));      // same deadline: in front
    events.Add(OnceTask("b0", Day(2) + 0.5 * OneMillisecond, 0));   // within a millisecond
    events.Add(OnceTask("d1", Day(4) + 2 * OneMillisecond, 0));     // two milliseconds later
    EXPECT_EQ(ShortTexts(events),
              (std::vector<std::string>{"a", "b0", "b", "c0", "c", "d", "d1", "e"}));
}

TEST(CEventAdd, FollowsTheAscendingRuleOnADescendingList) {
    const struct {
        TDateTime Deadline;
        std::vector<std::string> Expected;
    } cases[] = {
        {Day(25), {"new", "30", "20", "10"}},   // earlier than the first: in front
        {Day(5), {"new", "30", "20", "10"}},
        {Day(35), {"30", "20", "10", "new"}},   // no place found before the end: appended
        {Day(30), {"30", "20", "10", "new"}},   // equal to the first, later than the next
    };
    for (const auto& c : cases) {
        auto events = ListOf({{"30", Day(30)}, {"20", Day(20)}, {"10", Day(10)}});
        events->Add(OnceTask("new", c.Deadline, 0));
        EXPECT_EQ(ShortTexts(*events), c.Expected);
    }
}

// The insertion rule as a plain walk over the deadlines, the reference for
// whatever shortcut Add takes.
std::size_t RulePosition(const std::vector<double>& Deadlines, double D) {
    const std::size_t n = Deadlines.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool last = i + 1 == n;
        const int c1 = CompareDateTime(D, Deadlines[i]);
        const int c2 = CompareDateTime(D, Deadlines[last ? i : i + 1]);
        if ((c1 >= 0 && (c2 <= 0 || last)) || (i == 0 && c1 < 0)) {
            return i == 0 && c1 <= 0 ? 0 : last ? n : i + 1;
        }
    }
    return n;
}

TEST(CEventAdd, PlacesLikeThePlainRuleInEveryOrder) {
    std::mt19937 random(5);
    // Per step, 1 in 20 re-sorts in a random direction, 1 in 20 deletes a random record, and the
    // rest add a record. The reference vector mirrors every change.
    for (int round = 0; round < 60; ++round) {
        CEvent events(std::vector<TEventItem>{});
        std::vector<double> reference;
        for (int step = 0; step < 120; ++step) {
            const unsigned what = random() % 20;
            if (what == 0) {
                const bool descending = random() % 2;
                events.Sort(descending);
                reference.clear();
                for (const TEventItem& item : events.GetItems()) reference.push_back(item.Deadline);
                continue;
            }
            if (what == 1 && !reference.empty()) {
                const std::size_t at = random() % reference.size();
                events.Delete(static_cast<int>(at));
                reference.erase(reference.begin() + static_cast<std::ptrdiff_t>(at));
                continue;
            }
            // Deadlines on a coarse grid with sub-millisecond jitter, some NaN.
            double d = Base + (random() % 12) * OneMillisecond * 0.75;
            if (random() % 4 == 0) d += (random() % 3) * 0.3 * OneMillisecond;
            if (random() % 40 == 0) d = std::nan("");
            const std::size_t expected = RulePosition(reference, d);
            reference.insert(reference.begin() + static_cast<std::ptrdiff_t>(expected), d);
            events.Add(OnceTask(std::to_string(step), d, 0));
            std::vector<double> actual;
            for (const TEventItem& item : events.GetItems()) actual.push_back(item.Deadline);
            // memcmp compares bit patterns, so NaN records must sit in exactly the same places; ==
            // would never match a NaN.
            ASSERT_EQ(std::memcmp(actual.data(), reference.data(), actual.size() * sizeof(double)), 0)
                << "round " << round << " step " << step;
        }
    }
}

TEST(CEventAdd, CutsTheShortTextAndResetsTheDisplayFormat) {
    CEvent events(std::vector<TEventItem>{});
    TEventItem item = OnceTask(std::string(60, 'x'), Base, 0);
    item.DisplayFormat = dfYears;
    item.LongText = {"Caf\xe9", "ok"};
    events.Add(item);
    std::string umlauts;
    for (int i = 0; i < 60; ++i) umlauts += "\xc3\xa4";
    // Sixty two-byte characters make 120 bytes. The expected 100 bytes are 50 characters, so the
    // limit counts characters, not bytes; this overload's flags leave AlertPending set.
    events.Add(umlauts, {}, Day(1), 0, true, false, false, false, false, false, false, false,
               false, false, false, true);
    EXPECT_EQ(events.Item(0)->ShortText, std::string(50, 'x'));
    EXPECT_EQ(events.Item(0)->DisplayFormat, dfNormal);
    // The Latin-1 byte \xe9 is expected to come back as UTF-8 \xc3\xa9.
    EXPECT_EQ(events.Item(0)->LongText, (std::vector<std::string>{"Caf\xc3\xa9", "ok"}));
    EXPECT_EQ(events.Item(1)->ShortText, umlauts.substr(0, 100));
    EXPECT_TRUE(events.Item(1)->AlertPending);
}

TEST(CEventAccess, PositionsPastTheEndAreRefused) {
    auto events = ListOf({{"a", Day(1)}, {"b", Day(2)}, {"c", Day(3)}});
    TEventItem item;
    // For three records, position 3 is one past the end, and every accessor refuses it.
    EXPECT_FALSE(events->GetItem(3, item));
    EXPECT_FALSE(events->Delete(3));
    EXPECT_EQ(events->Item(3), nullptr);
    ASSERT_TRUE(events->GetItem(2, item));
    EXPECT_EQ(item.ShortText, "c");
    ASSERT_TRUE(events->Delete(1));
    EXPECT_EQ(ShortTexts(*events), (std::vector<std::string>{"a", "c"}));
}

TEST(CEventCount, ComparesStartDatesOnly) {
    const TDateTime now = At(2026, 6, 1, 10);
    CEvent events(std::vector<TEventItem>{OnceTask("later today", Day(5), At(2026, 6, 1, 23, 59)),
                                          OnceTask("tomorrow", Day(5), At(2026, 6, 2, 0, 0)),
                                          OnceTask("yesterday", Day(5), At(2026, 5, 31, 12))});
    EXPECT_EQ(events.GetCount(true, now), 3);
    // The expected two fit a date-only comparison: "later today" starts after 10:00 yet counts
    // with "yesterday", while "tomorrow" does not.
    EXPECT_EQ(events.GetCount(false, now), 2);
}

TEST(CEventSort, OrdersByDeadlineAndRemembersTheDirection) {
    auto events = ListOf({{"b", Day(2)}, {"c", Day(3)}, {"a", Day(1)}});
    events->Sort(true);
    EXPECT_EQ(ShortTexts(*events), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_FALSE(events->IsAscending());
    events->Sort(false);
    EXPECT_EQ(ShortTexts(*events), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(events->IsAscending());
}

TEST(CEventSort, ASingleRecordKeepsTheDirection) {
    auto events = ListOf({{"a", Day(1)}});
    events->Sort(true);
    // With one record, Sort leaves the direction as it was instead of taking the requested one.
    EXPECT_TRUE(events->IsAscending());
}

TEST(CEventSort, IsASelectionSortAndNotStable) {
    // The exchange at position 0 moves "a2" behind "b2".
    auto events = ListOf({{"a2", Day(2)}, {"b2", Day(2)}, {"c1", Day(1)}});
    events->Sort(false);
    // At k=1, "b2" and "a2" are equal and the comparison is strict, so no exchange restores their
    // input order.
    EXPECT_EQ(ShortTexts(*events), (std::vector<std::string>{"c1", "b2", "a2"}));
    // Exact comparison: half a millisecond apart still counts.
    auto close = ListOf({{"later", Day(1) + 0.5 * OneMillisecond}, {"earlier", Day(1)}});
    // Unlike Add's millisecond tolerance, Sort orders records that are only half a millisecond
    // apart.
    close->Sort(false);
    EXPECT_EQ(ShortTexts(*close), (std::vector<std::string>{"earlier", "later"}));
}

// The selection sort as a scan per position, the reference for the fast one.
std::vector<std::size_t> PlainSelectionSort(const std::vector<double>& Keys, bool Descending) {
    std::vector<std::size_t> order(Keys.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (std::size_t k = 0; k + 1 < order.size(); ++k) {
        std::size_t best = k;
        for (std::size_t j = k + 1; j < order.size(); ++j) {
            const double a = Keys[order[j]], b = Keys[order[best]];
            if (Descending ? a > b : a < b) best = j;
        }
        if (best != k) std::swap(order[k], order[best]);
    }
    return order;
}

TEST(CEventSort, FastOrderMatchesThePlainScan) {
    std::mt19937 random(11);
    for (int round = 0; round < 400; ++round) {
        // Sizes 0 to 39 include the empty list and the single key.
        std::vector<double> keys(random() % 40);
        for (double& k : keys) {
            const unsigned r = random() % 10;
            // Keys are NaN one time in ten and -0.0 one time in ten, which compares equal to 0.0.
            // The rest fall in 0..7, so ties are frequent.
            k = r == 0 ? std::nan("") : r == 1 ? -0.0 : static_cast<double>(random() % 8);
        }
        if (round % 4 == 0) {   // lists already in order, either way
            for (double& k : keys) k = static_cast<double>(random() % 8);
            std::sort(keys.begin(), keys.end());
            if (round % 8 == 0) std::reverse(keys.begin(), keys.end());
        }
        for (const bool descending : {false, true}) {
            ASSERT_EQ(SelectionSortOrder(keys, descending), PlainSelectionSort(keys, descending))
                << round;
        }
    }
}

TEST(CEventAlerts, TakeMovesTheQueueInOrder) {
    std::vector<TAlertItem> target{{"earlier", "", 1}};
    CEvent events(std::vector<TEventItem>{OnceTask("one", Day(-2), 0), OnceTask("two", Day(-1), 0)});
    events.TakeAlerts(target);
    // TakeAlerts appends to the target, and nothing is queued until NextItem walks past due
    // records.
    EXPECT_EQ(target.size(), 1u);   // nothing queued yet
    TWalkItem row;
    // Both deadlines lie before Base. The empty loop walks every record, queueing the two due
    // alerts in list order.
    while (events.NextItem(Base, true, row)) {
    }
    events.TakeAlerts(target);
    // The earlier entry stays in front, and the two alerts are appended after it; the queue is
    // emptied by the move.
    ASSERT_EQ(target.size(), 3u);
    EXPECT_EQ(target[1].ShortText, "one");
    EXPECT_EQ(target[2].ShortText, "two");
    EXPECT_TRUE(events.PendingAlerts().empty());
}

TEST(CEventDisplayFormat, SetsOneOrAll) {
    auto events = ListOf({{"a", Day(1)}, {"b", Day(2)}});
    events->SetDisplayFormat(1, dfMonths);
    events->SetDisplayFormat(5, dfMonths);   // past the end: ignored
    EXPECT_EQ(events->GetDisplayFormat(0), dfNormal);
    EXPECT_EQ(events->GetDisplayFormat(1), dfMonths);
    events->SetAllDisplayFormats(dfHours);
    EXPECT_EQ(events->GetDisplayFormat(0), dfHours);
    EXPECT_EQ(events->GetDisplayFormat(1), dfHours);
}

}  // namespace
