/*
 * Converts between TDateTime day counts and calendar fields, formats and parses moments, and
 * compares them with a one-millisecond tolerance. Each conversion goes through a whole-millisecond
 * count. ToMilliseconds rounds and saturates it, SplitMilliseconds cuts it into a day number
 * truncated toward zero and a nonnegative time of day, and JoinMilliseconds puts them back, so
 * date arithmetic keeps the time of day exact. Day numbers become calendar dates through the
 * civil-day functions, shifted by UnixEpochDay.
 */
#include "datetime.h"

#include "text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr std::int64_t MsPerDay = 86400000;
// 1970-01-01 is day 25569 after 1899-12-30.
constexpr std::int64_t UnixEpochDay = 25569;
// Day numbers of 0001-01-01 and 9999-12-31.
constexpr std::int64_t MinValidDay = -693593;
constexpr std::int64_t MaxValidDay = 2958465;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Worked example: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 *
    // 146097 + 135080 - 719468 = 0. January and February count with the year before, so March has
    // doy 0.
    y -= m <= 2;
    // Floors the division for negative years, which plain / would truncate toward zero.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil: z = 0 gives 1970-01-01; DecodeDateTime passes day numbers less
// UnixEpochDay.
void CivilFromDays(std::int64_t z, int& Year, int& Month, int& Day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    Year = static_cast<int>(y + (m <= 2));
    Month = static_cast<int>(m);
    Day = static_cast<int>(d);
}

bool IsLeapYear(int Year) { return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0; }

int DaysInMonth(int Year, int Month) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month must already be 1..12, because Days has twelve entries; EncodeDate tests it before
    // calling this.
    return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

// Date part and time of day (ms) of a moment already rounded to milliseconds.
void SplitMilliseconds(std::int64_t Ms, std::int64_t& Day, std::int64_t& TimeOfDay) {
    // -1.25 days (-108000000 ms) gives day -1 and time of day 21600000 (06:00): the day is
    // truncated toward zero and the time is taken as positive.
    Day = Ms / MsPerDay;
    TimeOfDay = Ms % MsPerDay;
    if (TimeOfDay < 0) TimeOfDay = -TimeOfDay;
}

std::int64_t JoinMilliseconds(std::int64_t Day, std::int64_t TimeOfDay) {
    // The inverse of SplitMilliseconds: for a negative day the time is subtracted, so day -1 with
    // 21600000 gives -108000000 again.
    return Day >= 0 ? Day * MsPerDay + TimeOfDay : Day * MsPerDay - TimeOfDay;
}

bool IsValidDay(std::int64_t Day) { return Day >= MinValidDay && Day <= MaxValidDay; }

// Wide characters (UTF-32, or UTF-16 where wchar_t has 16 bits) as UTF-8;
// anything that is not a character becomes U+FFFD.
std::string WideToUtf8(std::wstring_view Wide) {
    std::string out;
    for (std::size_t i = 0; i < Wide.size(); ++i) {
        auto c = static_cast<std::uint32_t>(Wide[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            // With a 16-bit wchar_t a high surrogate followed by a low one becomes one code point;
            // a lone half becomes U+FFFD below.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Wide.size()) {
                const auto low = static_cast<std::uint32_t>(Wide[i + 1]);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
        }
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
        // U+00E9, for example, takes the two-byte branch and becomes 0xC3 0xA9.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string FormatWith(const char* Format, TDateTime Value) {
    const TDateParts p = DecodeDateTime(Value);
    if (!p.Valid) return InvalidDateText;
    std::tm t{};
    t.tm_year = p.Year - 1900;
    t.tm_mon = p.Month - 1;
    t.tm_mday = p.Day;
    t.tm_hour = p.Hour;
    t.tm_min = p.Minute;
    t.tm_sec = p.Second;
    // DayOfTheWeek gives Sunday as 7, and % 7 turns it into the 0 that struct tm uses; tm_yday
    // counts January 1 as 0.
    t.tm_wday = DayOfTheWeek(Value) % 7;   // Sunday = 0
    t.tm_yday = static_cast<int>(DayNumber(Value) - DayNumber(EncodeDate(p.Year, 1, 1)));
    t.tm_isdst = -1;
    char buffer[256];
    // strftime returns 0 when the text is empty or does not fit, which leaves narrow empty.
    const std::size_t n = std::strftime(buffer, sizeof buffer, Format, &t);
    const std::string_view narrow(buffer, n);
    if (IsValidUtf8(narrow)) return std::string(narrow);
    // A locale that is not UTF-8 gives its own bytes: take its wide
    // characters instead, so texts stay UTF-8 and read right.
    std::wstring wideFormat(Format, Format + std::strlen(Format));
    // Each byte of Format is widened as it is, which keeps ASCII formats such as "%x" and "%X"
    // unchanged.
    wchar_t wide[256];
    const std::size_t w = std::wcsftime(wide, sizeof wide / sizeof wide[0], wideFormat.c_str(), &t);
    // When the wide call gives nothing but the narrow one gave bytes, those bytes go through
    // DecodeStoredText so the text is not lost.
    if (w == 0 && n != 0) return DecodeStoredText(narrow);
    return WideToUtf8(std::wstring_view(wide, w));
}

}  // namespace

TDateTime EncodeDate(int Year, int Month, int Day) {
    // The day is checked against the month's real length, so 2023-02-29 gives NaN and 2024-02-29
    // passes.
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 ||
        Day > DaysInMonth(Year, Month)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // 2000-01-01 is 10957 days after 1970-01-01, so it encodes as 10957 + 25569 = 36526.
    return static_cast<double>(DaysFromCivil(Year, static_cast<unsigned>(Month),
                                             static_cast<unsigned>(Day)) +
                               UnixEpochDay);
}

TDateTime EncodeTime(int Hour, int Minute, int Second, int Millisecond) {
    if (Hour < 0 || Hour > 23 || Minute < 0 || Minute > 59 || Second < 0 || Second > 59 ||
        Millisecond < 0 || Millisecond > 999) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // 12:00 gives 43200000 ms, which FromMilliseconds turns into 0.5 of a day.
    const std::int64_t ms = ((Hour * 60LL + Minute) * 60 + Second) * 1000 + Millisecond;
    return FromMilliseconds(ms);
}

TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second,
                         int Millisecond) {
    const TDateTime date = EncodeDate(Year, Month, Day);
    const TDateTime time = EncodeTime(Hour, Minute, Second, Millisecond);
    if (std::isnan(date) || std::isnan(time)) return std::numeric_limits<double>::quiet_NaN();
    // The parts are joined in milliseconds rather than added, so a date before day 0 has its time
    // subtracted: 1899-12-29 06:00 is day -1 with 21600000 ms, that is -1.25.
    return FromMilliseconds(
        JoinMilliseconds(static_cast<std::int64_t>(date), ToMilliseconds(time)));
}

std::int64_t ToMilliseconds(TDateTime Value) {
    if (std::isnan(Value)) return 0;
    const double ms = Value * static_cast<double>(MsPerDay);
    // The saturation comes before llround, which cannot return a value outside the int64 range;
    // infinities end here too.
    constexpr double Limit = 9223372036854775808.0;   // 2^63
    if (ms >= Limit) return std::numeric_limits<std::int64_t>::max();
    if (ms <= -Limit) return std::numeric_limits<std::int64_t>::min();
    return std::llround(ms);
}

TDateTime FromMilliseconds(std::int64_t Milliseconds) {
    return static_cast<double>(Milliseconds) / static_cast<double>(MsPerDay);
}

TDateParts DecodeDateTime(TDateTime Value) {
    TDateParts p;
    // NaN and infinities stop here with Valid false; ToMilliseconds alone would turn NaN into day
    // 0, a valid day.
    if (!std::isfinite(Value)) return p;
    std::int64_t day = 0, tod = 0;
    SplitMilliseconds(ToMilliseconds(Value), day, tod);
    if (!IsValidDay(day)) return p;
    CivilFromDays(day - UnixEpochDay, p.Year, p.Month, p.Day);
    // After SplitMilliseconds tod is nonnegative, so these give 0..23, 0..59, 0..59 and 0..999.
    p.Hour = static_cast<int>(tod / 3600000);
    p.Minute = static_cast<int>(tod / 60000 % 60);
    p.Second = static_cast<int>(tod / 1000 % 60);
    p.Millisecond = static_cast<int>(tod % 1000);
    p.Valid = true;
    return p;
}

std::int64_t DayNumber(TDateTime Value) {
    std::int64_t day = 0, tod = 0;
    SplitMilliseconds(ToMilliseconds(Value), day, tod);
    return day;
}

bool IsValidDateTime(TDateTime Value) {
    // isfinite comes first because NaN would otherwise count as day 0, which is inside the valid
    // range.
    return std::isfinite(Value) && IsValidDay(DayNumber(Value));
}

int DayOfTheWeek(TDateTime Value) {
    if (!IsValidDateTime(Value)) return 0;
    // Day 0 (1899-12-30) was a Saturday.
    const std::int64_t r = ((DayNumber(Value) + 5) % 7 + 7) % 7;
    return static_cast<int>(r) + 1;
}

TDateTime DateOf(TDateTime Value) {
    // Invalid moments skip the millisecond split, and std::trunc keeps NaN and infinities as they
    // are.
    if (!IsValidDateTime(Value)) return std::trunc(Value);
    return static_cast<double>(DayNumber(Value));
}

TDateTime IncDay(TDateTime Value, std::int64_t Days) {
    // The clamp keeps day + Days well inside the int64 range.
    constexpr std::int64_t MaxShift = 100'000'000;   // far beyond the valid range
    if (Days > MaxShift) Days = MaxShift;
    if (Days < -MaxShift) Days = -MaxShift;
    if (!IsValidDateTime(Value)) return Value + static_cast<double>(Days);
    std::int64_t day = 0, tod = 0;
    // Shifting the day number keeps the time of day across day 0: 0.25 (06:00 on day 0) less one
    // day becomes -1.25 (06:00 on day -1), where plain subtraction would give -0.75.
    SplitMilliseconds(ToMilliseconds(Value), day, tod);
    return FromMilliseconds(JoinMilliseconds(day + Days, tod));
}

int CompareDateTime(TDateTime A, TDateTime B) {
    const double d = A - B;
    // Written as !(>=) so that a NaN difference, from a NaN or from infinity minus infinity,
    // compares equal.
    if (!(std::fabs(d) >= OneMillisecond)) return 0;
    return d > 0 ? 1 : -1;
}

TDateTime NowLocal() {
    std::timespec ts{};
    std::timespec_get(&ts, TIME_UTC);
    std::tm t{};
    localtime_r(&ts.tv_sec, &t);
    // tm_sec can be 60; EncodeTime rejects 60 and would make the result NaN.
    const int second = t.tm_sec > 59 ? 59 : t.tm_sec;   // leap second
    return EncodeDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, second,
                          static_cast<int>(ts.tv_nsec / 1000000));
}

std::string ShortDateText(TDateTime Value) { return FormatWith("%x", Value); }

std::string LongTimeText(TDateTime Value) { return FormatWith("%X", Value); }

std::string IsoText(TDateTime Value) {
    const TDateParts p = DecodeDateTime(Value);
    if (!p.Valid) return InvalidDateText;
    // Valid moments have years 1..9999, so the 23 characters always fit.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.Year, p.Month,
                  p.Day, p.Hour, p.Minute, p.Second, p.Millisecond);
    return buffer;
}

bool ParseIsoText(const std::string& Text, TDateTime& Value) {
    // YYYY-MM-DD HH:MM:SS[.mmm]
    auto digits = [&](std::size_t At, std::size_t Count, int& Out) {
        if (At + Count > Text.size()) return false;
        Out = 0;
        for (std::size_t i = At; i < At + Count; ++i) {
            if (Text[i] < '0' || Text[i] > '9') return false;
            Out = Out * 10 + (Text[i] - '0');
        }
        return true;
    };
    // Only 19 characters (no milliseconds) or 23 (with .mmm) pass, so every fixed index below is
    // in range.
    if (Text.size() != 19 && Text.size() != 23) return false;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    if (!digits(0, 4, y) || Text[4] != '-' || !digits(5, 2, mo) || Text[7] != '-' ||
        !digits(8, 2, d) || (Text[10] != ' ' && Text[10] != 'T') || !digits(11, 2, h) ||
        Text[13] != ':' || !digits(14, 2, mi) || Text[16] != ':' || !digits(17, 2, s)) {
        return false;
    }
    if (Text.size() == 23 && (Text[19] != '.' || !digits(20, 3, ms))) return false;
    const TDateTime v = EncodeDateTime(y, mo, d, h, mi, s, ms);
    // Fields out of range, such as 2023-02-30 or 24:00:00, make EncodeDateTime return NaN; Value
    // stays unchanged on every failure.
    if (std::isnan(v)) return false;
    Value = v;
    return true;
}
