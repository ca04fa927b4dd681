/*
 * Pure arithmetic behind the month grid: the leap-year rule, month lengths, and the conversion
 * between a day number and its cell through DayOffset.
 */
#include "calendar_math.h"

#include "datetime.h"

bool CalendarLeapYear(int Year)
{
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

int CalendarMonthLength(int Year, int Month)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Month < 1 || Month > 12)
        return 0;
    return Days[Month - 1] + (Month == 2 && CalendarLeapYear(Year) ? 1 : 0);
}

int CalendarFirstWeekday(int Year, int Month)
{
    // DayOfTheWeek counts Monday = 1 ... Sunday = 7.
    return DayOfTheWeek(EncodeDate(Year, Month, 1)) % 7 + 1;
}

int CalendarDayOffset(int FirstWeekday, int StartOfWeek)
{
    const int Offset = 2 - ((FirstWeekday - StartOfWeek + 7) % 7);
    // A remainder of 0 means the first day falls in column 6. For example, Saturday (7) with
    // StartOfWeek 0 gives 2, which is remapped to -5 so that day 1 sits in column 6.
    return Offset == 2 ? -5 : Offset;
}

TGridCell CalendarCellOfDay(int Day, int DayOffset)
{
    return {(Day - DayOffset) % 7, (Day - DayOffset) / 7 + 1};
}

int CalendarDayOfCell(int Col, int Row, int DayOffset, int MonthLength)
{
    if (Row < 1)
        return 0;
    const int Day = DayOffset + Col + (Row - 1) * 7;
    return Day >= 1 && Day <= MonthLength ? Day : 0;
}
