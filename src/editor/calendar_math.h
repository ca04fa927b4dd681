#pragma once
// Arithmetic of the month grid: 7 columns, a header row and six rows of day
// numbers. DayOffset is the day number that row 1, column 0 would carry.

struct TGridCell {
    int Col = 0;
    int Row = 0;
    bool operator==(const TGridCell&) const = default;
};

// Divisible by 4, and either not by 100 or by 400.
bool CalendarLeapYear(int Year);
// Days in Month (1..12) of Year; 0 for a month out of range.
int CalendarMonthLength(int Year, int Month);
// Weekday of the first day of the month, 1 = Sunday ... 7 = Saturday.
int CalendarFirstWeekday(int Year, int Month);
// 1 minus the column of the month's first day (FirstWeekday 1 = Sunday ...
// 7 = Saturday; StartOfWeek 0 = Sunday ... 6 = Saturday shown in column 0):
// between -5 and 1.
int CalendarDayOffset(int FirstWeekday, int StartOfWeek);
// The cell that shows Day.
TGridCell CalendarCellOfDay(int Day, int DayOffset);
// The day a cell shows: 0 for the header row and for the empty cells before
// day 1 and after the month's last day.
int CalendarDayOfCell(int Col, int Row, int DayOffset, int MonthLength);
