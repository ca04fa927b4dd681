// The list view's arithmetic: colour ramp, gauge values, hint texts,
// auto-resize height, scrolling by whole rows and the mouse wheel.
#include "listview_logic.h"

#include "datetime.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

TEST(ListViewRounding, HalvesGoToTheEvenNeighbour)
{
    struct Case { double X; std::int64_t Want; };
    // Only exact halves go to the even neighbour; 2.4999 and 2.5001 round as usual, and 14.0625
    // gives the step used in the ramp table.
    const Case Cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2},
                          {2.4999, 2}, {2.5001, 3}, {14.0625, 14}, {128.5714, 129}};
    for (const Case& C : Cases)
        EXPECT_EQ(NearestEven(C.X), C.Want) << C.X;
}

TEST(ListViewColourRamp, Table)
{
    struct Case { std::int64_t Span, Elapsed; TRgb Want; };
    // Green is 255 minus red. Long spans divide the elapsed seconds by nearest(Span / 256); short
    // spans multiply them by nearest(256 / Span). For example, 100 s gives a step of 3, so 84 s
    // makes red 252 and 85 s reaches 255.
    const Case Cases[] = {
        {3600, 0, {0, 255, 0}},       // green at the start
        {3600, 1800, {129, 126, 0}},  // step 14: nearest(1800 / 14) = 129
        {3600, 3600, {255, 0, 0}},    // 257 is clamped
        {100, 50, {150, 105, 0}},     // step nearest(2.56) = 3
        {100, 84, {252, 3, 0}},
        {100, 85, {255, 0, 0}},
        {100, 86, {255, 0, 0}},       // red before the deadline
        {256, 128, {128, 127, 0}},    // step 1
        {640, 5, {2, 253, 0}},        // step nearest(2.5) = 2, r = nearest(2.5) = 2
        {896, 14, {4, 251, 0}},       // step nearest(3.5) = 4, r = nearest(3.5) = 4
        {200, 100, {100, 155, 0}},    // step nearest(1.28) = 1
        {1, 0, {0, 255, 0}},          // step 256
        {0, 0, {255, 0, 0}},          // under one second: no division by zero
    };
    for (const Case& C : Cases)
        EXPECT_EQ(RampColour(C.Span, C.Elapsed), C.Want) << C.Span << " s span, " << C.Elapsed << " s";
}

TEST(ListViewColourRamp, StartedTaskIsRedOnlyPastItsDeadline)
{
    const TDateTime Start = EncodeDateTime(2026, 3, 2, 8, 0, 0);
    const TDateTime Deadline = EncodeDateTime(2026, 3, 2, 9, 0, 0);
    // Half an hour of one hour gives the same colour as the 1800 s of 3600 s row in the table.
    EXPECT_EQ(StartedTaskColour(Start, Deadline, EncodeDateTime(2026, 3, 2, 8, 30, 0)),
              (TRgb{129, 126, 0}));
    // One second past the deadline is already full red.
    EXPECT_EQ(StartedTaskColour(Start, Deadline, EncodeDateTime(2026, 3, 2, 9, 0, 1)), RampRed);
    // A span under one second: no division by zero.
    EXPECT_EQ(StartedTaskColour(Deadline, Deadline + 0.5 / 86400, Deadline + 0.25 / 86400),
              RampRed);
}

TEST(ListViewGauge, RangeAndProgressOfAStartedTask)
{
    const TDateTime Start = EncodeDateTime(2026, 3, 2, 8, 0, 0);
    const TDateTime Deadline = EncodeDateTime(2026, 3, 2, 9, 0, 0);
    // Progress is the elapsed seconds plus one: 1800 s in gives 1801, and two hours in gives 7201.
    EXPECT_EQ(StartedTaskGauge(Start, Deadline, EncodeDateTime(2026, 3, 2, 8, 30, 0)),
              (TGaugeValues{0, 3600, 1801}));
    // Overdue: progress past the range (the gauge clamps it).
    EXPECT_EQ(StartedTaskGauge(Start, Deadline, EncodeDateTime(2026, 3, 2, 10, 0, 0)),
              (TGaugeValues{0, 3600, 7201}));
    // A span past 68 years does not wrap round to a negative range.
    const TGaugeValues Long = StartedTaskGauge(EncodeDate(1950, 1, 1), EncodeDate(2030, 1, 1),
                                               EncodeDate(1950, 1, 2));
    // Eighty years in seconds exceeds the int range, so Max stops at its largest value while one
    // day's progress stays 86400 + 1.
    EXPECT_EQ(Long.Max, std::numeric_limits<int>::max());
    EXPECT_EQ(Long.Progress, 86401);
}

TEST(ListViewTexts, HintsAndOverdueMark)
{
    EXPECT_EQ(RowHintText(42, "03/02/26   09:00:00  Dentist"),
              "42% done. Task: 03/02/26   09:00:00  Dentist");
    EXPECT_EQ(TrayHintText("03/02/26   09:00:00  Dentist"),
              "Norvella. Nearest task: 03/02/26   09:00:00  Dentist");
    EXPECT_TRUE(IsOverdueText("- 00:00:30"));
    EXPECT_FALSE(IsOverdueText("00:00:30"));
    EXPECT_FALSE(IsOverdueText(""));   // a format outside 0..4 on a running task
    EXPECT_FALSE(IsOverdueText("Task not started"));
}

TEST(ListViewTexts, TrayHintNeedsADeadlineAtLeastOneMillisecondAhead)
{
    const TDateTime Now = EncodeDateTime(2026, 3, 2, 9, 0, 0);
    // Two milliseconds ahead counts as ahead; half a millisecond, no time or the past does not.
    EXPECT_TRUE(DeadlineAhead(Now + 2 * OneMillisecond, Now));
    EXPECT_FALSE(DeadlineAhead(Now + 0.5 * OneMillisecond, Now));
    EXPECT_FALSE(DeadlineAhead(Now, Now));
    EXPECT_FALSE(DeadlineAhead(Now - 1, Now));
}

TEST(ListViewAutoResize, ClockBarRowsAndBorder)
{
    // The height is the rows' total plus a fixed 30: 72 px of rows gives 102, and no rows gives
    // 30.
    EXPECT_EQ(AutoResizeClientHeight(3 * 24), 102);
    EXPECT_EQ(AutoResizeClientHeight(0), 30);
}

std::vector<TRowGeom> Rows(int Count, int Height = 24)
{
    // The rows are stacked without gaps, all visible, with tops at i * Height.
    std::vector<TRowGeom> R(static_cast<std::size_t>(Count));
    for (int i = 0; i < Count; ++i)
        R[static_cast<std::size_t>(i)] = TRowGeom{i * Height, Height, true};
    return R;
}

TEST(ListViewScroll, StackFromPositionHidesTheRowsAbove)
{
    std::vector<TRowGeom> R = Rows(4);
    // The rows before the position are hidden but keep their tops; the rest are stacked again from
    // top 0.
    StackFromPosition(R, 2);
    EXPECT_EQ(R, (std::vector<TRowGeom>{{0, 24, false}, {24, 24, false}, {0, 24, true}, {24, 24, true}}));
    StackFromPosition(R, 0);
    EXPECT_EQ(R, Rows(4));
}

TEST(ListViewScroll, OverflowCountsRowsBelowTheClientArea)
{
    struct Case { int Rows, Position, Client; int Count, Hidden, LastHidden; };
    // Five 24 px rows fill 120 px. At 119 the last row's bottom sticks out, so it counts. At 72
    // the rows at tops 72 and 96 count. Scrolled by two, three rows fit in 72, and LastHidden is
    // the height of the last hidden row.
    const Case Cases[] = {
        {5, 0, 120, 0, 0, 0},
        {5, 0, 119, 1, 0, 0},
        {5, 0, 72, 2, 0, 0},
        {5, 2, 72, 0, 2, 24},
        {5, 2, 48, 1, 2, 24},
        {0, 0, 10, 0, 0, 0},
    };
    for (const Case& C : Cases) {
        std::vector<TRowGeom> R = Rows(C.Rows);
        StackFromPosition(R, C.Position);
        const TOverflow O = CountOverflowRows(R, C.Client);
        EXPECT_EQ(O.Count, C.Count) << C.Rows << "/" << C.Position << "/" << C.Client;
        EXPECT_EQ(O.HiddenRows, C.Hidden);
        EXPECT_EQ(O.LastHiddenHeight, C.LastHidden);
    }
}

TEST(ListViewScroll, ScrollRangeReachesTheLastRowAlsoWhenScrolled)
{
    // Ten rows scrolled to the end of a five-row area, then the area loses a row.
    std::vector<TRowGeom> R = Rows(10);
    StackFromPosition(R, 5);
    // Five visible rows need 120 px but only 96 remain, so one overflows; the maximum adds the
    // five hidden rows to it.
    const TOverflow O = CountOverflowRows(R, 4 * 24);
    EXPECT_EQ(O.Count, 1);
    EXPECT_EQ(ScrollMaximum(O), 6);
}

TEST(ListViewScroll, UnscrollBringsBackTheRowAbove)
{
    std::vector<TRowGeom> R = Rows(4);
    StackFromPosition(R, 2);
    // The two visible rows take 48 px, so a hidden 24 px row fits back only when the client is at
    // least 72.
    EXPECT_FALSE(RoomForHiddenRow(R, 71, 24));
    EXPECT_TRUE(RoomForHiddenRow(R, 72, 24));
    // The row just above the position becomes visible at top 0, and the rows below it move down by
    // one row height.
    UnscrollOneRow(R, 2);
    EXPECT_EQ(R, (std::vector<TRowGeom>{{0, 24, false}, {0, 24, true}, {24, 24, true}, {48, 24, true}}));
}

// The closed forms for rows of one height agree with the row-by-row layout.
TEST(ListViewScroll, RowsOfOneHeightLayOutAsRowByRow)
{
    for (int Count : {0, 1, 2, 5, 13}) {
        for (int Height : {1, 17, 24}) {
            for (int Position = 0; Position < Count; ++Position) {
                // The client runs from a negative height to one row past the full list, covering
                // empty, partial and surplus space.
                for (int Client = -3; Client <= (Count + 1) * Height + 1; ++Client) {
                    SCOPED_TRACE(::testing::Message() << Count << " rows of " << Height
                                                      << ", position " << Position
                                                      << ", client " << Client);
                    std::vector<TRowGeom> R = Rows(Count, Height);
                    StackFromPosition(R, Position);
                    const TOverflow Want = CountOverflowRows(R, Client);
                    const TOverflow Got = CountOverflowRows(Count, Height, Position, Client);
                    ASSERT_EQ(Got.Count, Want.Count);
                    ASSERT_EQ(Got.HiddenRows, Want.HiddenRows);
                    ASSERT_EQ(Got.LastHiddenHeight, Want.LastHiddenHeight);
                    ASSERT_EQ(RoomForHiddenRow(Count, Height, Position, Client, Height),
                              RoomForHiddenRow(R, Client, Height));
                    int Shown = 0;
                    for (const TRowGeom& Row : R)
                        Shown += Row.Visible && Row.Top < Client;
                    ASSERT_EQ(ShownRows(Count, Height, Position, Client),
                              (TRowSpan{Position, Shown}));
                }
            }
        }
    }
}

TEST(ListViewWheel, OnlyExactlyOneNotchAwayScrollsUp)
{
    struct Case { int Delta, Position, Maximum, Want; };
    const Case Cases[] = {
        {120, 2, 3, 1}, {120, 0, 3, 0},            // at the top nothing changes
        {-120, 2, 3, 3}, {-120, 3, 3, 3},          // at the maximum nothing changes
        {240, 1, 3, 2}, {60, 1, 3, 2}, {0, 1, 3, 2},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(WheelPosition(C.Delta, C.Position, C.Maximum), C.Want) << C.Delta << " at " << C.Position;
}

}  // namespace
