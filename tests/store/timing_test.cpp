/*
 * Tests the span, clock and remaining-time texts and the weekly roll of deadlines, mostly against
 * the fixed moment Now. Moments and weekly tasks come from the store_support helpers. ExpectTexts
 * runs each text function with its two moments in both orders. The tests pin whole-unit spans,
 * exact boundaries despite fractional doubles, hour counts past a day and past 32 bits, the text
 * for each display format, that RemainingText returns for any double, that RemainingTextOverdue
 * agrees with a leading dash, and that NextOccurrenceAfter matches a one-step-at-a-time reference.
 */
#include "timing.h"

#include "store_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using store_test::At;
using store_test::PlusSeconds;
using store_test::WeeklyTask;

// A fixed moment keeps every expected text independent of the real clock.
const TDateTime Now = At(2026, 3, 10, 12, 0, 0);

// Fractional days are allowed: 30.4 days becomes 2,626,560 seconds.
TDateTime PlusDays(TDateTime From, double Days) { return PlusSeconds(From, Days * 86400); }

TEST(Spans, AreWholeUnitsOfTheAbsoluteDifference) {
    const TDateTime later = PlusSeconds(Now, 2 * 86400 + 3 * 3600 + 4 * 60 + 5);
    EXPECT_EQ(WholeSeconds(Now, later), 2 * 86400 + 3 * 3600 + 4 * 60 + 5);
    // 2 days and 3 hours give 51 whole hours; the minutes and seconds are dropped.
    EXPECT_EQ(WholeHours(Now, later), 51);
    EXPECT_EQ(WholeDays(Now, later), 2);
    EXPECT_EQ(WholeDays(later, Now), 2);
    // 45 days make one whole month and 30.4 days none, which fits a month of 30.4375 days; years
    // likewise break between 365.2 and 365.25 days.
    EXPECT_EQ(WholeMonths(Now, PlusDays(Now, 45)), 1);
    EXPECT_EQ(WholeMonths(Now, PlusDays(Now, 30.4)), 0);
    EXPECT_EQ(WholeYears(Now, PlusDays(Now, 365.25)), 1);
    EXPECT_EQ(WholeYears(Now, PlusDays(Now, 365.2)), 0);
}

TEST(Spans, ExactBoundariesGiveExactResultsDespiteTheDoubles) {
    // Deadlines exactly one day after moments with awkward fractions.
    for (int ms = 1; ms < 1000; ms += 7) {
        for (int day = 1; day <= 28; day += 9) {
            const TDateTime now = At(2026, 3, day, 14, 30, 0, ms);
            const TDateTime deadline = At(2026, 3, day + 1, 14, 30, 0, ms);
            ASSERT_EQ(DaysText(now, deadline), "1 day") << day << " " << ms;
            // The start lies one day before now, so the task has started, and a deadline 30
            // seconds past must read exactly 30, not 29 or 31.
            ASSERT_EQ(RemainingText(dfHours, now - 1, PlusSeconds(now, -30), now), "- 00:00:30");
        }
    }
}

TEST(ClockText, CountsHoursPastADay) {
    EXPECT_EQ(ClockText(Now, PlusSeconds(Now, 2 * 3600 + 5 * 60 + 9)), "02:05:09");
    // Hours are not folded into days, so 49 hours stay 49.
    EXPECT_EQ(ClockText(Now, PlusSeconds(Now, 49 * 3600)), "49:00:00");
    EXPECT_EQ(ClockText(Now, PlusSeconds(Now, 123 * 3600 + 4 * 60 + 5)), "123:04:05");
    // The order of the two moments does not matter, and no sign is written.
    EXPECT_EQ(ClockText(PlusSeconds(Now, 10), Now), "00:00:10");
}

// From 1926-03-10 to 2026-03-10 there are 36,500 + 25 leap days = 36,525 days, which is 876,600
// hours.
TEST(ClockText, KeepsCountingHoursBeyondThirtyTwoBits) {
    // 100 years of seconds do not fit in 32 bits.
    EXPECT_EQ(ClockText(At(1926, 3, 10, 12), Now), "876600:00:00");
    // A nonsense deadline still gives hours:minutes:seconds, never a negative count.
    const std::string far = ClockText(Now, 1e300);
    // A deadline 1e300 days away must still give only digits and colons and end in :MM:SS.
    ASSERT_GT(far.size(), 12u);
    EXPECT_EQ(far.find_first_not_of("0123456789:"), std::string::npos);
    EXPECT_EQ(far[far.size() - 3], ':');
    EXPECT_EQ(far[far.size() - 6], ':');
}

struct TTextCase {
    double Seconds;
    const char* Text;
};

void ExpectTexts(std::string (*Function)(TDateTime, TDateTime), std::initializer_list<TTextCase> Cases) {
    for (const TTextCase& c : Cases) {
        SCOPED_TRACE(c.Seconds);
        EXPECT_EQ(Function(Now, PlusSeconds(Now, c.Seconds)), c.Text);
        EXPECT_EQ(Function(PlusSeconds(Now, c.Seconds), Now), c.Text);   // only the span matters
    }
}

// Seconds in an hour and in a day.
constexpr double H = 3600, D = 86400;

TEST(RemainingTexts, Days) {
    // Below a day, the expected values are whole hours over 24, cut to three places: 59 minutes
    // gives 0.000, and 23 hours gives 23/24 = 0.958. From one day on, the text shows whole days.
    ExpectTexts(DaysText, {{59 * 60, "0.000 days"}, {H, "0.041 days"}, {3 * H, "0.125 days"},
                           {6 * H, "0.250 days"}, {12 * H, "0.500 days"}, {23 * H, "0.958 days"},
                           {D, "1 day"}, {2 * D, "2 days"}, {12 * D + 5 * H, "12 days"}});
}

TEST(RemainingTexts, Months) {
    // Below a whole month, the values fit whole days over 30, cut to three places: 29 days gives
    // 0.966, and 30.4 days still counts as 30 days, giving 1.000.
    ExpectTexts(MonthsText, {{0, "0.000 month"}, {D, "0.033 month"}, {3 * D, "0.100 month"},
                             {15 * D, "0.500 month"}, {29 * D, "0.966 month"},
                             {30 * D, "1.000 month"}, {30.4 * D, "1.000 month"},
                             {30.4375 * D, "1 month"}, {214 * D, "7 month"}});
}

TEST(RemainingTexts, Years) {
    // Here whole days are divided by 365: 182 days gives 0.498 and 365.2 days gives 1.000. From
    // 365.25 days on, whole years are shown, always with "years".
    ExpectTexts(YearsText, {{D, "0.002 years"}, {30 * D, "0.082 years"}, {73 * D, "0.200 years"},
                            {182 * D, "0.498 years"}, {364 * D, "0.997 years"},
                            {365 * D, "1.000 years"}, {365.2 * D, "1.000 years"},
                            {365.25 * D, "1 years"}, {3 * 365.25 * D, "3 years"}});
}

TEST(RemainingText, TaskNotStartedInEveryFormat) {
    // A start after now, or equal to it, reads as not started in every format from 0 to 7.
    for (int f = 0; f < 8; ++f) {
        SCOPED_TRACE(f);
        const auto format = static_cast<TDisplayFormat>(f);
        EXPECT_EQ(RemainingText(format, PlusSeconds(Now, 60), PlusDays(Now, 1), Now), "Task not started");
        EXPECT_EQ(RemainingText(format, Now, PlusDays(Now, 1), Now), "Task not started");
    }
}

TEST(RemainingText, ByFormat) {
    // Starting 100 days ago keeps every case started.
    const TDateTime start = PlusDays(Now, -100);
    const struct {
        TDisplayFormat Format;
        TDateTime Deadline;
        const char* Text;
    } cases[] = {
        {dfHours, PlusSeconds(Now, -30), "- 00:00:30"},
        {dfDays, PlusDays(Now, 1), "1 day"},
        {dfDays, PlusDays(Now, 2), "2 days"},
        {dfDays, PlusSeconds(Now, 6 * H), "0.250 days"},
        {dfMonths, PlusDays(Now, 45), "1 month"},
        {dfYears, PlusDays(Now, -400), "- 1 years"},
        {dfNormal, PlusDays(Now, 45), "1 month"},
        {dfNormal, PlusDays(Now, 400), "1 years"},
        {dfNormal, PlusDays(Now, 20), "20 days"},
        {static_cast<TDisplayFormat>(9), PlusSeconds(Now, -1), "- "},
        {static_cast<TDisplayFormat>(9), PlusSeconds(Now, 1), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(RemainingText(c.Format, start, c.Deadline, Now), c.Text);
    }
}

// In dfNormal, a deadline on the same day or the next day, within the same month, is shown as a
// clock, and so is an earlier month with an earlier day, as in 33 days = 792 hours. The next
// month, or an earlier month with a later day, gives days, and an earlier year gives months.
TEST(RemainingText, NormalFormatComparesCalendarFields) {
    const struct {
        TDateTime Now, Deadline;
        const char* Text;
    } cases[] = {
        {At(2026, 3, 10, 12), At(2026, 3, 11, 0), "12:00:00"},      // tomorrow, same month
        {At(2026, 3, 10, 0), At(2026, 3, 10, 12), "12:00:00"},      // later today
        {At(2026, 3, 31, 12), At(2026, 4, 1, 0), "0.500 days"},     // tomorrow, next month
        {At(2026, 3, 10, 11), At(2026, 3, 8, 0), "- 59:00:00"},     // overdue, same month
        {At(2026, 3, 10, 0), At(2026, 2, 5, 0), "- 792:00:00"},     // earlier month, earlier day
        {At(2026, 3, 10, 0), At(2026, 2, 20, 0), "- 18 days"},      // earlier month, later day
        {At(2027, 1, 10, 0), At(2026, 12, 5, 0), "- 1 month"},      // earlier year: not near
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // A start in 2020 keeps every case started.
        EXPECT_EQ(RemainingText(dfNormal, At(2020, 1, 1), c.Deadline, c.Now), c.Text);
    }
}

// Each call must return for NaN, infinities and huge values in any argument position; only the
// dfNormal text is checked, and it must not be empty.
TEST(RemainingText, IsTotalOverAnyDouble) {
    const double odd[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 1e300, -1e300, -693594.5};
    for (const double v : odd) {
        for (int f = 0; f <= 5; ++f) {
            const auto format = static_cast<TDisplayFormat>(f);
            (void)RemainingText(format, 0, v, Now);
            (void)RemainingText(format, v, Now, Now);
            (void)RemainingText(format, 0, Now, v);
        }
        EXPECT_FALSE(RemainingText(dfNormal, 0, v, Now).empty());
    }
}

TEST(RemainingTextOverdue, TellsWhetherTheTextBeginsWithADash) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Half a millisecond overdue sits right at the rounding edge of the clock text.
    const TDateTime moments[] = {Now, PlusSeconds(Now, -30), PlusSeconds(Now, 30),
                                 PlusSeconds(Now, -0.0005), At(2026, 3, 1), At(2027, 1, 1),
                                 nan, 1e300, -1e300};
    for (const TDateTime start : moments) {
        for (const TDateTime deadline : moments) {
            for (const TDateTime now : {Now, nan}) {
                for (int f = 0; f <= 6; ++f) {
                    const std::string text =
                        RemainingText(static_cast<TDisplayFormat>(f), start, deadline, now);
                    // Across every combination, including NaN for now, the flag must match exactly
                    // whether the text starts with a dash.
                    ASSERT_EQ(RemainingTextOverdue(start, deadline, now),
                              !text.empty() && text.front() == '-')
                        << start << " " << deadline << " " << now << " format " << f;
                }
            }
        }
    }
}

TEST(DaysToNextWeekday, CountsToTheNextChosenDay) {
    const TDateTime monday = At(2026, 12, 14, 9);
    // Weekdays run from 1 for Monday to 7 for Sunday, and the deadline's own weekday counts only a
    // full week later.
    EXPECT_EQ(DaysToNextWeekday(WeeklyTask("", monday, 0, {1})), 7);
    EXPECT_EQ(DaysToNextWeekday(WeeklyTask("", monday, 0, {1, 3})), 2);
    EXPECT_EQ(DaysToNextWeekday(WeeklyTask("", monday, 0, {2})), 1);
    EXPECT_EQ(DaysToNextWeekday(WeeklyTask("", At(2026, 12, 12), 0, {7})), 1);   // Sat -> Sun
    EXPECT_EQ(DaysToNextWeekday(WeeklyTask("", At(2026, 12, 13), 0, {6})), 6);   // Sun -> Sat
    // With no chosen day or a NaN deadline, the result is 0.
    EXPECT_EQ(DaysToNextWeekday(WeeklyTask("", monday, 0, {})), 0);
    EXPECT_EQ(DaysToNextWeekday(WeeklyTask("", std::nan(""), 0, {1})), 0);
}

// The roll one chosen weekday at a time, as a reference.
TDateTime StepUntilAfter(TEventItem Item, TDateTime Now) {
    while (!(Item.Deadline > Now)) Item.Deadline = IncDay(Item.Deadline, DaysToNextWeekday(Item));
    // This returns the first rolled deadline strictly after Now.
    return Item.Deadline;
}

TEST(NextOccurrenceAfter, MatchesTheStepByStepRoll) {
    std::mt19937 random(7);
    for (int i = 0; i < 500; ++i) {
        TEventItem item = WeeklyTask("", 0, 0, {});
        // The mask runs from 1 to 127, so at least one weekday is set and the reference loop
        // always advances.
        const unsigned mask = 1 + random() % 127;
        item.Monday = mask & 1;
        item.Tuesday = mask & 2;
        item.Wednesday = mask & 4;
        item.Thursday = mask & 8;
        item.Friday = mask & 16;
        item.Saturday = mask & 32;
        item.Sunday = mask & 64;
        item.Deadline = PlusSeconds(Now, -static_cast<double>(random() % (3 * 365 * 86400)));
        const TDateTime now = PlusSeconds(Now, static_cast<double>(random() % 86400));
        // Comparing in milliseconds keeps double noise from failing equal results.
        ASSERT_EQ(ToMilliseconds(NextOccurrenceAfter(item, now)),
                  ToMilliseconds(StepUntilAfter(item, now)))
            << i;
    }
}

TEST(NextOccurrenceAfter, ReachesTheFarPastInBoundedTime) {
    // Starting in year 1 would take the step-by-step roll about a hundred thousand weeks, yet the
    // result must still be the first Wednesday after Now.
    const TEventItem item = WeeklyTask("", At(1, 1, 1, 8, 15), 0, {3});   // a Monday, Wednesdays
    const TDateTime next = NextOccurrenceAfter(item, Now);
    EXPECT_GT(next, Now);
    EXPECT_LE(next - Now, 7.0);
    EXPECT_EQ(DayOfTheWeek(next), 3);
    const TDateParts p = DecodeDateTime(next);
    // The roll keeps the deadline's time of day, 08:15.
    EXPECT_EQ(p.Hour, 8);
    EXPECT_EQ(p.Minute, 15);
}

}  // namespace
