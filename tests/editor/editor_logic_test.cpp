// The editor's decisions: the next checked weekday, the marked days of this
// month, the counters, the memo's lines and the merge of date and time.
#include "editor_logic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Weekday flags from a mask: bit 0 Monday ... bit 6 Sunday (ISO order).
TEventItem Boxes(unsigned Mask)
{
    TEventItem B;
    B.Monday = Mask & 1;
    B.Tuesday = Mask & 2;
    B.Wednesday = Mask & 4;
    B.Thursday = Mask & 8;
    B.Friday = Mask & 16;
    B.Saturday = Mask & 32;
    B.Sunday = Mask & 64;
    return B;
}

// A task in weekday mode or once mode, with the weekdays of Mask.
TEventItem Task(bool ByWeekdays, unsigned Mask, TDateTime Deadline)
{
    TEventItem T = Boxes(Mask);
    T.ByWeekdays = ByWeekdays;
    T.Once = !ByWeekdays;
    T.Deadline = Deadline;
    return T;
}

constexpr unsigned Mon = 1, Tue = 2, Wed = 4, Thu = 8, Fri = 16, Sat = 32, Sun = 64;

// 2026-05-04 is a Monday.
TDateTime DayOfWeek(int IsoWeekday)
{
    return EncodeDateTime(2026, 5, 3 + IsoWeekday, 10, 0, 0);
}

TEST(DaysToNextCheckedDay, EveryWeekdayWithEveryBoxSet)
{
    for (int Weekday = 1; Weekday <= 7; ++Weekday) {
        ASSERT_EQ(DayOfTheWeek(DayOfWeek(Weekday)), Weekday);
        for (unsigned Mask = 0; Mask < 128; ++Mask) {
            const TEventItem B = Boxes(Mask);
            const int Days = DaysToNextCheckedDay(DayOfWeek(Weekday), B);
            if (Mask == 0) {
                EXPECT_EQ(Days, 0);
                continue;
            }
            ASSERT_GE(Days, 1) << Weekday << " " << Mask;
            ASSERT_LE(Days, 7) << Weekday << " " << Mask;
            // The day Days later is checked, none of the days before it is.
            EXPECT_TRUE(B.RecursOn((Weekday - 1 + Days) % 7 + 1)) << Weekday << " " << Mask;
            for (int n = 1; n < Days; ++n)
                EXPECT_FALSE(B.RecursOn((Weekday - 1 + n) % 7 + 1)) << Weekday << " " << Mask;
        }
    }
}

TEST(DaysToNextCheckedDay, Examples)
{
    struct Case { int Weekday; unsigned Mask; int Days; };
    const Case Cases[] = {
        {1, Mon, 7},          // only the date's own weekday: a week later
        {1, Tue, 1},
        {7, Mon, 1},          // after Sunday comes Monday
        {6, Fri, 6},
        {3, Mon | Fri, 2},
        {5, Mon | Fri, 3},
        {7, Sun | Sat, 6},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(DaysToNextCheckedDay(DayOfWeek(C.Weekday), Boxes(C.Mask)), C.Days)
            << C.Weekday << " " << C.Mask;
}

std::vector<int> Days(TDaySet Set)
{
    std::vector<int> Out;
    for (int Day = 0; Day < 32; ++Day) {
        if (Set & DayBit(Day))
            Out.push_back(Day);
    }
    return Out;
}

TEST(MarkedDays, WeekdayMode)
{
    // 2026-05-13 is a Wednesday; May has 31 days.
    const TDateTime Now = EncodeDateTime(2026, 5, 13, 9, 30, 0);
    const TDateTime AnyDeadline = EncodeDateTime(2026, 5, 20, 12, 0, 0);
    struct Case { TDateTime Now; unsigned Mask; std::vector<int> Want; };
    const Case Cases[] = {
        {Now, Wed, {20, 27}},                              // today itself is never marked
        {Now, Tue | Fri, {15, 19, 22, 26, 29}},
        {Now, 0, {}},                                      // no box checked
        {Now, 127, {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
        {EncodeDateTime(2026, 5, 31, 8, 0, 0), 127, {}},   // last day of the month
        {EncodeDateTime(2026, 5, 30, 8, 0, 0), Sun, {31}},
        {EncodeDateTime(2026, 5, 30, 8, 0, 0), Mon, {}},   // the next Monday is in June
        {EncodeDateTime(2024, 2, 27, 8, 0, 0), Wed | Thu, {28, 29}},   // leap February
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Days(MarkedDaysFor(C.Now, Task(true, C.Mask, AnyDeadline))), C.Want)
            << IsoText(C.Now) << " boxes " << C.Mask;
}

TEST(MarkedDays, OnceModeMarksOnlyALaterDeadlineOfThisMonth)
{
    const TDateTime Now = EncodeDateTime(2026, 5, 13, 9, 30, 0);
    struct Case { TDateTime Deadline; std::vector<int> Want; };
    const Case Cases[] = {
        {EncodeDateTime(2026, 5, 13, 23, 0, 0), {}},     // today
        {EncodeDateTime(2026, 5, 2, 8, 0, 0), {}},       // in the past
        {EncodeDateTime(2026, 6, 20, 8, 0, 0), {}},      // another month
        {EncodeDateTime(2025, 5, 20, 8, 0, 0), {}},      // the same month of another year
        {EncodeDateTime(2026, 5, 14, 0, 0, 0), {14}},    // later this month
        {EncodeDateTime(2026, 5, 31, 23, 59, 59), {31}},
    };
    for (const Case& C : Cases) {
        // The weekday boxes take no part in once mode.
        EXPECT_EQ(Days(MarkedDaysFor(Now, Task(false, Sat | Sun, C.Deadline))), C.Want)
            << IsoText(C.Deadline);
    }
}

TEST(Counters, CountCharactersNotBytes)
{
    EXPECT_EQ(ShortTextCounter(""), 50);
    EXPECT_EQ(ShortTextCounter(std::string(50, 'x')), 0);
    std::string Umlauts;
    for (int i = 0; i < 50; ++i)
        Umlauts += "\xC3\xA4";   // U+00E4, two bytes
    EXPECT_EQ(ShortTextCounter(Umlauts), 0);
    EXPECT_EQ(ShortTextCounter("\xF0\x9F\x98\x80 ok"), 46);   // U+1F600 is one character

    EXPECT_EQ(LongTextCounter({}), 0);
    EXPECT_EQ(LongTextCounter({"ab", "", "cde"}), 5);
    EXPECT_EQ(LongTextCounter({"\xC3\xA4\xC3\xB6", "\xF0\x9F\x98\x80"}), 3);
}

TEST(MemoLines, TextAndLinesGoBothWays)
{
    struct Case { std::string Text; std::vector<std::string> Lines; };
    const Case Cases[] = {
        {"", {}},
        {"ab", {"ab"}},
        {"ab\n\ncde", {"ab", "", "cde"}},
        {"\n", {""}},
        {"ab\n\n", {"ab", ""}},
        {"\n\nx", {"", "", "x"}},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(MemoLines(C.Text), C.Lines) << C.Text;
        EXPECT_EQ(MemoText(C.Lines), C.Text) << C.Text;
    }
    // A break after the last line makes no empty line of its own.
    EXPECT_EQ(MemoLines("ab\n"), (std::vector<std::string>{"ab"}));
}

TEST(JoinDateAndTime, TakesTheDateOfOneAndTheTimeOfDayOfTheOther)
{
    EXPECT_EQ(JoinDateAndTime(EncodeDateTime(2026, 5, 14, 9, 30, 15, 250),
                              EncodeDateTime(2026, 5, 13, 17, 45, 5, 999)),
              EncodeDateTime(2026, 5, 14, 17, 45, 5, 999));
    // Before 1899-12-30 the day counts down while the time of day counts up.
    EXPECT_EQ(JoinDateAndTime(EncodeDateTime(1899, 12, 1, 0, 0, 0),
                              EncodeDateTime(2026, 5, 13, 6, 0, 0)),
              EncodeDateTime(1899, 12, 1, 6, 0, 0));
}

}   // namespace
