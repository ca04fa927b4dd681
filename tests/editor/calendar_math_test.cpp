// The month grid's arithmetic: where day 1 stands for each weekday a month
// can start on, the cells of the days, and the lengths of months.
#include "calendar_math.h"

#include <gtest/gtest.h>

namespace {

TEST(CalendarMath, DayOneStandsInTheColumnOfItsWeekday)
{
    struct Case { int Year, Month, FirstWeekday, DayOffset; TGridCell DayOne; };
    const Case Cases[] = {
        {2023, 1, 1, 1, {0, 1}},    // Sunday
        {2023, 5, 2, 0, {1, 1}},    // Monday
        {2023, 8, 3, -1, {2, 1}},   // Tuesday
        {2023, 2, 4, -2, {3, 1}},   // Wednesday
        {2023, 6, 5, -3, {4, 1}},   // Thursday
        {2023, 9, 6, -4, {5, 1}},   // Friday
        {2023, 4, 7, -5, {6, 1}},   // Saturday
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(CalendarFirstWeekday(C.Year, C.Month), C.FirstWeekday) << C.Year << "-" << C.Month;
        const int Offset = CalendarDayOffset(C.FirstWeekday, 0);
        EXPECT_EQ(Offset, C.DayOffset) << "first weekday " << C.FirstWeekday;
        EXPECT_EQ(CalendarCellOfDay(1, Offset), C.DayOne) << "first weekday " << C.FirstWeekday;
        EXPECT_EQ(CalendarDayOfCell(C.DayOne.Col, C.DayOne.Row, Offset, 31), 1);
    }
}

TEST(CalendarMath, AMonthStartingOnSaturdayReachesRowSix)
{
    // July 2023: Saturday the 1st, 31 days.
    const int Offset = CalendarDayOffset(CalendarFirstWeekday(2023, 7), 0);
    EXPECT_EQ(Offset, -5);
    EXPECT_EQ(CalendarCellOfDay(30, Offset), (TGridCell{0, 6}));
    EXPECT_EQ(CalendarCellOfDay(31, Offset), (TGridCell{1, 6}));
    EXPECT_EQ(CalendarDayOfCell(2, 6, Offset, 31), 0);
}

TEST(CalendarMath, EveryDayIsInTheCellThatShowsIt)
{
    for (int Offset = -5; Offset <= 1; ++Offset) {
        for (int Day = 1; Day <= 31; ++Day) {
            const TGridCell Cell = CalendarCellOfDay(Day, Offset);
            EXPECT_GE(Cell.Row, 1);
            EXPECT_LE(Cell.Row, 6);
            EXPECT_EQ(CalendarDayOfCell(Cell.Col, Cell.Row, Offset, 31), Day);
        }
    }
}

TEST(CalendarMath, HeaderAndCellsOutsideTheMonthShowNoDay)
{
    // February 2026: starts on Sunday, 28 days, so row 5 and row 6 are empty.
    const int Offset = CalendarDayOffset(CalendarFirstWeekday(2026, 2), 0);
    ASSERT_EQ(Offset, 1);
    for (int Col = 0; Col < 7; ++Col) {
        EXPECT_EQ(CalendarDayOfCell(Col, 0, Offset, 28), 0);
        EXPECT_EQ(CalendarDayOfCell(Col, 5, Offset, 28), 0);
        EXPECT_EQ(CalendarDayOfCell(Col, 6, Offset, 28), 0);
    }
    // March 2026 starts on Sunday too; a Wednesday start leaves three blanks.
    const int Wednesday = CalendarDayOffset(4, 0);
    EXPECT_EQ(CalendarDayOfCell(2, 1, Wednesday, 31), 0);
    EXPECT_EQ(CalendarDayOfCell(3, 1, Wednesday, 31), 1);
}

TEST(CalendarMath, LeapYearsAndMonthLengths)
{
    struct Case { int Year; bool Leap; };
    for (const Case C : {Case{1900, false}, Case{2000, true}, Case{2024, true}, Case{2023, false},
                         Case{2100, false}, Case{2400, true}}) {
        EXPECT_EQ(CalendarLeapYear(C.Year), C.Leap) << C.Year;
        EXPECT_EQ(CalendarMonthLength(C.Year, 2), C.Leap ? 29 : 28) << C.Year;
    }
    const int Lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int Month = 1; Month <= 12; ++Month)
        EXPECT_EQ(CalendarMonthLength(2023, Month), Lengths[Month - 1]) << Month;
}

}   // namespace
