/*
 * Checks the TDateTime helpers, which hold a moment as a double counting days from 1899-12-30,
 * with the time of day as the fraction. The tests cover encoding and decoding, out-of-range fields
 * giving NaN, rounding to the nearest millisecond, behaviour on non-finite and huge inputs, ISO
 * weekdays, day steps, tolerant comparison, formatting and ISO parsing. Tests that format text set
 * LC_TIME to "C" first. The Korean-locale test puts LC_TIME and LOCPATH back before any
 * expectation or skip, so later tests run in the C locale.
 */
#include "datetime.h"

#include "store_support.h"
#include "text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

struct TCalendarCase {
    int Year, Month, Day, Hour, Minute, Second, Millisecond;
    double Expected;   // the TDateTime value
};

TEST(DateTime, EncodesAndDecodesCalendarMoments) {
    const TCalendarCase cases[] = {
        {1899, 12, 30, 0, 0, 0, 0, 0.0},
        {1900, 1, 1, 0, 0, 0, 0, 2.0},
        {2000, 1, 1, 0, 0, 0, 0, 36526.0},
        {2000, 1, 1, 12, 0, 0, 0, 36526.5},
        {2024, 2, 29, 6, 0, 0, 0, 45351.25},
        {1899, 12, 29, 6, 0, 0, 0, -1.25},   // before day 0: time of day is the absolute fraction
        {1, 1, 1, 0, 0, 0, 0, -693593.0},
        {9999, 12, 31, 0, 0, 0, 0, 2958465.0},
    };
    // Worked example: 2000-01-01 12:00 is day 36526 plus 12/24, so 36526.5. 1899-12-29 06:00 is
    // day -1 with a quarter day, written -1.25 rather than -0.75.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        const TDateTime v = EncodeDateTime(c.Year, c.Month, c.Day, c.Hour, c.Minute, c.Second,
                                           c.Millisecond);
        // Compared as whole milliseconds, so that rounding below a millisecond in the double does
        // not fail the check.
        EXPECT_EQ(ToMilliseconds(v), ToMilliseconds(c.Expected));
        const TDateParts p = DecodeDateTime(c.Expected);
        EXPECT_TRUE(p.Valid);
        EXPECT_EQ(p.Year, c.Year);
        EXPECT_EQ(p.Month, c.Month);
        EXPECT_EQ(p.Day, c.Day);
        EXPECT_EQ(p.Hour, c.Hour);
        EXPECT_EQ(p.Minute, c.Minute);
        EXPECT_EQ(p.Second, c.Second);
    }
    // The last millisecond of year 9999 must decode as valid and keep its 999 rather than round up
    // into year 10000.
    const TDateParts last = DecodeDateTime(EncodeDateTime(9999, 12, 31, 23, 59, 59, 999));
    EXPECT_TRUE(last.Valid);
    EXPECT_EQ(last.Millisecond, 999);
}

TEST(DateTime, RejectsFieldsOutOfRange) {
    // Each case breaks one range: 2023 is no leap year, month 13, years outside 1 to 9999, hour
    // 24, millisecond 1000 and April 31.
    EXPECT_TRUE(std::isnan(EncodeDate(2023, 2, 29)));
    EXPECT_TRUE(std::isnan(EncodeDate(2024, 13, 1)));
    EXPECT_TRUE(std::isnan(EncodeDate(0, 1, 1)));
    EXPECT_TRUE(std::isnan(EncodeDate(10000, 1, 1)));
    EXPECT_TRUE(std::isnan(EncodeTime(24, 0, 0)));
    EXPECT_TRUE(std::isnan(EncodeTime(0, 0, 0, 1000)));
    EXPECT_TRUE(std::isnan(EncodeDateTime(2024, 4, 31, 0, 0, 0)));
}

TEST(DateTime, DecodesToTheNearestMillisecond) {
    // Decoding rounds to the nearest millisecond, so a value 0.1 ms short of 2024-03-01 comes out
    // as March 1 at 00:00, not February 29 at 23:59:59.999.
    const TDateTime almostMidnight = EncodeDate(2024, 3, 1) - 0.0001 / 86400.0;   // 0.1 ms before
    const TDateParts p = DecodeDateTime(almostMidnight);
    EXPECT_EQ(p.Day, 1);
    EXPECT_EQ(p.Month, 3);
    EXPECT_EQ(p.Hour, 0);
    EXPECT_EQ(ToMilliseconds(FromMilliseconds(123456789)), 123456789);
}

TEST(DateTime, EveryHelperIsTotalOverAnyDouble) {
    const double values[] = {NaN,     Inf,      -Inf,       1e300,
                             -1e300,  -693594.0, 2958466.0, std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min()};
    for (const double v : values) {
        SCOPED_TRACE(v);
        // Only denorm_min, a positive value far below a millisecond past day 0, is a valid moment.
        // -693594 and 2958466 lie one day outside 0001-01-01 and 9999-12-31.
        const bool valid = v == std::numeric_limits<double>::denorm_min();
        EXPECT_EQ(DecodeDateTime(v).Valid, valid);
        EXPECT_EQ(IsValidDateTime(v), valid);
        // Invalid values format as InvalidDateText and have weekday 0; the four calls after this
        // block run for every value and only have to return.
        if (!valid) {
            EXPECT_EQ(IsoText(v), InvalidDateText);
            EXPECT_EQ(ShortDateText(v), InvalidDateText);
            EXPECT_EQ(LongTimeText(v), InvalidDateText);
            EXPECT_EQ(DayOfTheWeek(v), 0);
        }
        (void)DayNumber(v);
        (void)DateOf(v);
        (void)IncDay(v, 7);
        (void)CompareDateTime(v, 45000.0);
    }
    // ToMilliseconds saturates: NaN gives 0, a value too large for int64 gives its maximum, and
    // -Inf gives its minimum.
    EXPECT_EQ(ToMilliseconds(NaN), 0);
    EXPECT_EQ(ToMilliseconds(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ToMilliseconds(-Inf), std::numeric_limits<std::int64_t>::min());
}

TEST(DateTime, WeekdayIsIsoNumbered) {
    EXPECT_EQ(DayOfTheWeek(EncodeDate(2026, 12, 14)), 1);   // Monday
    EXPECT_EQ(DayOfTheWeek(EncodeDate(2026, 12, 13)), 7);   // Sunday
    EXPECT_EQ(DayOfTheWeek(0.0), 6);                        // 1899-12-30, a Saturday
    // 18:00 on 1899-12-29 encodes as -1.75. Its weekday comes from the day part -1, a Friday, and
    // not from floor(-1.75) = -2, which would be a Thursday.
    EXPECT_EQ(DayOfTheWeek(EncodeDateTime(1899, 12, 29, 18, 0, 0)), 5);
    EXPECT_EQ(DayOfTheWeek(EncodeDate(1, 1, 1)), 1);
}

TEST(DateTime, IncDayKeepsTheTimeOfDay) {
    const TDateTime v = EncodeDateTime(2026, 12, 14, 9, 30, 15, 250);
    EXPECT_EQ(ToMilliseconds(IncDay(v, 7)),
              ToMilliseconds(EncodeDateTime(2026, 12, 21, 9, 30, 15, 250)));
    // Across day 0, where the sign of the value flips.
    const TDateTime before = EncodeDateTime(1899, 12, 25, 6, 0, 0);
    // 1899-12-25 06:00 is -5.25. Adding 7 to the double would give 1.75, which is 1899-12-31
    // 18:00, so IncDay must step the day part and keep the time, giving 2.25.
    EXPECT_EQ(ToMilliseconds(IncDay(before, 7)), ToMilliseconds(EncodeDateTime(1900, 1, 1, 6, 0, 0)));
}

TEST(DateTime, CompareCountsLessThanAMillisecondAsEqual) {
    const TDateTime v = EncodeDateTime(2026, 1, 1, 12, 0, 0);
    // Differences under one millisecond compare as equal in either order, while 1.01 ms is enough
    // to order the values; a NaN operand compares as equal.
    EXPECT_EQ(CompareDateTime(v, v + 0.9 * OneMillisecond), 0);
    EXPECT_EQ(CompareDateTime(v + 0.9 * OneMillisecond, v), 0);
    EXPECT_EQ(CompareDateTime(v, v + 1.01 * OneMillisecond), -1);
    EXPECT_EQ(CompareDateTime(v + 1.01 * OneMillisecond, v), 1);
    EXPECT_EQ(CompareDateTime(NaN, v), 0);
}

TEST(DateTime, FormatsWithTheLocaleAndAsIsoText) {
    // The C locale fixes the short date as MM/DD/YY and the long time as HH:MM:SS, which the
    // expected strings below rely on.
    std::setlocale(LC_TIME, "C");
    const TDateTime v = EncodeDateTime(2026, 12, 14, 9, 5, 7, 42);
    EXPECT_EQ(ShortDateText(v), "12/14/26");
    EXPECT_EQ(LongTimeText(v), "09:05:07");
    EXPECT_EQ(IsoText(v), "2026-12-14 09:05:07.042");
    // Negative values print by the absolute-fraction rule: -1.25 is 06:00 on the day before day 0.
    EXPECT_EQ(IsoText(-1.25), "1899-12-29 06:00:00.000");
}

// A locale whose texts are not UTF-8: Korean in EUC-KR, built for the test
// (date and time formats both hold Hangul).
TEST(DateTime, FormatsOfALocaleThatIsNotUtf8ComeOutAsUtf8) {
    store_test::TScratchDir dir;
    // Builds the locale into the scratch directory, so no installed system locale is needed; the
    // test skips when localedef fails.
    const std::string build = "localedef -i ko_KR -f EUC-KR '" + dir.File("ko_KR.EUC-KR") +
                              "' >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0) GTEST_SKIP() << "localedef cannot build ko_KR.EUC-KR";
    const char* oldPath = std::getenv("LOCPATH");
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("LOCPATH", dir.Dir().c_str(), 1);
    const bool set = std::setlocale(LC_TIME, "ko_KR.EUC-KR") != nullptr;
    const TDateTime v = EncodeDateTime(2026, 12, 14, 9, 5, 7);
    const std::string date = ShortDateText(v);
    const std::string time = LongTimeText(v);
    // Restored before any skip or expectation, so a failure below cannot leave later tests in the
    // Korean locale.
    std::setlocale(LC_TIME, "C");
    if (oldPath) {
        ::setenv("LOCPATH", savedPath.c_str(), 1);
    } else {
        ::unsetenv("LOCPATH");
    }
    if (!set) GTEST_SKIP() << "ko_KR.EUC-KR cannot be set";
    EXPECT_TRUE(IsValidUtf8(date)) << date;
    EXPECT_TRUE(IsValidUtf8(time)) << time;
    EXPECT_NE(date.find("2026"), std::string::npos) << date;
    EXPECT_NE(time.find("09"), std::string::npos) << time;
    EXPECT_NE(time, "09:05:07");   // the locale's own format, not the C one
    // The locale's own characters, not its bytes read as something else.
    EXPECT_NE(date.find("\xEB\x85\x84"), std::string::npos) << date;   // U+B144, year
    EXPECT_NE(time.find("\xEC\x8B\x9C"), std::string::npos) << time;   // U+C2DC, hour
}

TEST(DateTime, ParsesIsoText) {
    TDateTime v = 0;
    ASSERT_TRUE(ParseIsoText("2026-12-14 09:05:07.042", v));
    EXPECT_EQ(IsoText(v), "2026-12-14 09:05:07.042");
    ASSERT_TRUE(ParseIsoText("2026-12-14 09:05:07", v));
    EXPECT_EQ(IsoText(v), "2026-12-14 09:05:07.000");
    ASSERT_TRUE(ParseIsoText("1899-12-29 06:00:00", v));
    // Exact equality: parsing must build the same double that encoding gives for 1899-12-29 06:00.
    EXPECT_EQ(v, -1.25);
    // Rejected inputs: empty text, a missing time, a one-digit hour, February 30, hour 24,
    // milliseconds that are not exactly three digits, year 0, slashes as separators and a
    // non-digit in the seconds.
    for (const char* bad : {"", "2026-12-14", "2026-12-14 9:05:07", "2026-02-30 00:00:00",
                            "2026-12-14 24:00:00", "2026-12-14 09:05:07.4", "0000-01-01 00:00:00",
                            "2026-12-14 09:05:07.0420", "2026/12/14 09:05:07", "2026-12-14 09:05:0x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseIsoText(bad, v));
    }
}

TEST(DateTime, NowIsAValidMoment) {
    EXPECT_TRUE(IsValidDateTime(NowLocal()));
}

}  // namespace
