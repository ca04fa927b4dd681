#include "timing.h"

#include <cstdint>
#include <limits>

namespace {

constexpr std::uint64_t MsPerSecond = 1000;
constexpr std::uint64_t MsPerHour = 3600000;
constexpr std::uint64_t MsPerDay = 86400000;
constexpr std::uint64_t MsPerMonth = 2629800000;   // 30.4375 days
constexpr std::uint64_t MsPerYear = 31557600000;   // 365.25 days

// |A - B| in whole milliseconds; exact over the whole int64 range.
std::uint64_t SpanMilliseconds(TDateTime A, TDateTime B) {
    const std::int64_t a = ToMilliseconds(A);
    const std::int64_t b = ToMilliseconds(B);
    return a >= b ? static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b)
                  : static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
}

std::int64_t Whole(TDateTime A, TDateTime B, std::uint64_t Unit) {
    // The span is below 2^64, so every quotient but the millisecond one fits.
    return static_cast<std::int64_t>(SpanMilliseconds(A, B) / Unit);
}

std::string TwoDigits(std::int64_t Value) {
    std::string text = std::to_string(Value);
    return Value < 10 ? "0" + text : text;
}

// Thousandths as a decimal with three places: 41 -> "0.041", 1000 -> "1.000".
std::string Thousandths(std::int64_t k) {
    std::string fraction = std::to_string(k % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return std::to_string(k / 1000) + "." + fraction;
}

}  // namespace

std::int64_t WholeSeconds(TDateTime A, TDateTime B) { return Whole(A, B, MsPerSecond); }
std::int64_t WholeHours(TDateTime A, TDateTime B) { return Whole(A, B, MsPerHour); }
std::int64_t WholeDays(TDateTime A, TDateTime B) { return Whole(A, B, MsPerDay); }
std::int64_t WholeMonths(TDateTime A, TDateTime B) { return Whole(A, B, MsPerMonth); }
std::int64_t WholeYears(TDateTime A, TDateTime B) { return Whole(A, B, MsPerYear); }

std::string ClockText(TDateTime Now, TDateTime Deadline) {
    // Hours keep counting past 24 and past what 32 bits would hold.
    const std::int64_t s = WholeSeconds(Now, Deadline);
    const std::int64_t h = s / 3600;
    const std::int64_t r = s - 3600 * h;
    const std::int64_t m = r / 60;
    return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(r - 60 * m);
}

std::string DaysText(TDateTime Now, TDateTime Deadline) {
    const std::int64_t n = WholeDays(Now, Deadline);
    const char* unit = n == 1 ? " day" : " days";
    if (n != 0) return std::to_string(n) + unit;
    return Thousandths(WholeHours(Now, Deadline) * 1000 / 24) + unit;
}

std::string MonthsText(TDateTime Now, TDateTime Deadline) {
    const std::int64_t n = WholeMonths(Now, Deadline);
    if (n != 0) return std::to_string(n) + " month";
    // From 30 up to 30.4375 days this reads "1.000 month".
    return Thousandths(WholeDays(Now, Deadline) * 1000 / 30) + " month";
}

std::string YearsText(TDateTime Now, TDateTime Deadline) {
    const std::int64_t n = WholeYears(Now, Deadline);
    if (n != 0) return std::to_string(n) + " years";
    // From 365 up to 365.25 days this reads "1.000 years".
    return Thousandths(WholeDays(Now, Deadline) * 1000 / 365) + " years";
}

namespace {

// A deadline later today, tomorrow in the same month, or overdue in a way the
// calendar fields call near, shows hours:minutes:seconds.
bool IsNear(TDateTime Now, TDateTime Deadline) {
    const TDateParts n = DecodeDateTime(Now);
    const TDateParts d = DecodeDateTime(Deadline);
    if (!n.Valid || !d.Valid) return false;
    return (n.Day >= d.Day || d.Day == n.Day + 1) && n.Year >= d.Year && n.Month >= d.Month;
}

}  // namespace

std::string RemainingText(TDisplayFormat Format, TDateTime Start, TDateTime Deadline,
                          TDateTime Now) {
    if (!(Now > Start)) return "Task not started";
    std::string text = Now > Deadline ? "- " : "";
    switch (Format) {
    case dfNormal:
        if (IsNear(Now, Deadline)) {
            text += ClockText(Now, Deadline);
        } else {
            const std::int64_t w = WholeDays(Now, Deadline);
            text += w <= 30 ? DaysText(Now, Deadline)
                            : w <= 365 ? MonthsText(Now, Deadline) : YearsText(Now, Deadline);
        }
        break;
    case dfHours: text += ClockText(Now, Deadline); break;
    case dfDays: text += DaysText(Now, Deadline); break;
    case dfMonths: text += MonthsText(Now, Deadline); break;
    case dfYears: text += YearsText(Now, Deadline); break;
    default: break;
    }
    return text;
}

bool RemainingTextOverdue(TDateTime Start, TDateTime Deadline, TDateTime Now) {
    return Now > Start && Now > Deadline;
}

int DaysToNextWeekday(const TEventItem& Item) {
    // Told before the date is split: the walk asks this once a second of
    // every overdue record that is neither once-only nor kept, and one with
    // no weekday chosen (all a file of zero bytes holds) never rolls.
    if (!(Item.Sunday || Item.Monday || Item.Tuesday || Item.Wednesday || Item.Thursday ||
          Item.Friday || Item.Saturday))
        return 0;
    const int d = DayOfTheWeek(Item.Deadline);
    if (d == 0) return 0;
    for (int steps = 1; steps <= 7; ++steps) {
        if (Item.RecursOn((d + steps - 1) % 7 + 1)) return steps;
    }
    return 0;
}

TDateTime NextOccurrenceAfter(const TEventItem& Item, TDateTime Now) {
    if (DaysToNextWeekday(Item) == 0 || !IsValidDateTime(Now)) return Item.Deadline;
    TEventItem probe;   // only the deadline and the weekday flags matter
    probe.Sunday = Item.Sunday;
    probe.Monday = Item.Monday;
    probe.Tuesday = Item.Tuesday;
    probe.Wednesday = Item.Wednesday;
    probe.Thursday = Item.Thursday;
    probe.Friday = Item.Friday;
    probe.Saturday = Item.Saturday;
    probe.Deadline = Item.Deadline;
    // Whole weeks keep the weekday, so every chosen day after the jump is
    // one the step-by-step roll would reach as well.
    const std::int64_t gap = DayNumber(Now) - DayNumber(probe.Deadline);
    if (gap > 14) probe.Deadline = IncDay(probe.Deadline, (gap / 7 - 1) * 7);
    for (int guard = 0; guard < 64 && !(probe.Deadline > Now); ++guard) {
        const int step = DaysToNextWeekday(probe);
        if (step == 0) break;
        probe.Deadline = IncDay(probe.Deadline, step);
    }
    return probe.Deadline;
}
