#pragma once
// TDateTime: days since 1899-12-30 as a double, the fraction being the time of
// day, always local wall-clock time. Every helper here is total: it accepts any
// double (NaN, infinities, huge or negative values) and returns a defined
// result without undefined behaviour.

#include <cstdint>
#include <functional>
#include <string>

using TDateTime = double;

// A moment outside years 1..9999 (or not a number) is "invalid": it decodes to
// Valid = false and formats as InvalidDateText.
inline constexpr const char* InvalidDateText = "--";

struct TDateParts {
    int Year = 0, Month = 0, Day = 0;                        // calendar date
    int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;   // time of day
    bool Valid = false;
};

// One millisecond as a fraction of a day; differences below it count as equal
// where the task store compares with tolerance.
inline constexpr double OneMillisecond = 1.0 / 86400000.0;

// Encoding. Out-of-range fields give a NaN (an invalid moment).
TDateTime EncodeDate(int Year, int Month, int Day);
TDateTime EncodeTime(int Hour, int Minute, int Second, int Millisecond = 0);
TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second,
                         int Millisecond = 0);

// Decoding, rounded to the whole millisecond.
TDateParts DecodeDateTime(TDateTime Value);

// The moment rounded to whole milliseconds since 1899-12-30, saturating at the
// int64 range; NaN gives 0. Spans are computed from these.
std::int64_t ToMilliseconds(TDateTime Value);

// ISO weekday: Monday = 1 ... Sunday = 7 (0 for an invalid moment).
int DayOfTheWeek(TDateTime Value);

// The inverse of ToMilliseconds.
TDateTime FromMilliseconds(std::int64_t Milliseconds);

// Whole days since 1899-12-30 of the moment's calendar date (the date part
// after rounding to the millisecond; negative moments follow the usual
// convention: the date part is truncated toward zero, the time of day is the
// absolute fraction). NaN counts as day 0.
std::int64_t DayNumber(TDateTime Value);

// The date part (midnight) of a moment; an invalid moment is returned
// truncated toward zero (NaN stays NaN).
TDateTime DateOf(TDateTime Value);
// True for a moment in years 1..9999.
bool IsValidDateTime(TDateTime Value);

// The same time of day Days calendar days later (earlier when negative),
// to the millisecond. An invalid moment is returned shifted by Days.
TDateTime IncDay(TDateTime Value, std::int64_t Days);

// Comparison with tolerance: -1 when A is earlier than B by one millisecond or
// more, 1 when later by one millisecond or more, else 0 (equal). A NaN on
// either side compares equal.
int CompareDateTime(TDateTime A, TDateTime B);

// The current local time.
TDateTime NowLocal();

// Clock injected into everything that reads the current time.
using TClock = std::function<TDateTime()>;

// The user's regional short date (%x) and long time (%X), from the C library's
// LC_TIME locale (the program calls setlocale(LC_TIME, "") once at start),
// as UTF-8: bytes of a locale that is not UTF-8 are read as Windows-1252.
std::string ShortDateText(TDateTime Value);
std::string LongTimeText(TDateTime Value);

// "YYYY-MM-DD HH:MM:SS.mmm" wall-clock text and its parser (the .mmm part is
// optional on input); used by the command-line tool and by tests.
std::string IsoText(TDateTime Value);
bool ParseIsoText(const std::string& Text, TDateTime& Value);
