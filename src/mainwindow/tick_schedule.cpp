/*
 * Computes the reminder timer's next delay and the nearest pending alert deadline that can shorten
 * it.
 */
#include "tick_schedule.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr std::int64_t SecondMs = 1000;

}   // namespace

int TickDelayMs(TDateTime Now, TDateTime NextDeadline)
{
    if (!IsValidDateTime(Now))
        return static_cast<int>(SecondMs);
    const std::int64_t NowMs = ToMilliseconds(Now);
    // Milliseconds into the current second (moments before 1899 count down).
    const std::int64_t Into = ((NowMs % SecondMs) + SecondMs) % SecondMs;
    // Example: Now at 12.300 s gives 1000 - 300 + 5 = 705 ms.
    std::int64_t Delay = SecondMs - Into + TickMarginMs;
    if (IsValidDateTime(NextDeadline) && NextDeadline > Now) {
        const std::int64_t ToDeadline = ToMilliseconds(NextDeadline) - NowMs;
        const std::int64_t AtDeadline = (ToDeadline > 0 ? ToDeadline : 0) + TickMarginMs;
        if (AtDeadline < Delay)
            Delay = AtDeadline;
    }
    return static_cast<int>(Delay);
}

TDateTime NextAlertDeadline(const std::vector<TEventItem>& Items, TDateTime Now)
{
    TDateTime Next = std::numeric_limits<double>::quiet_NaN();
    for (const TEventItem& Item : Items) {
        // Written as !(Deadline > Now) so a NaN deadline is skipped as well.
        if (!Item.AlertPending || !(Item.Deadline > Now))
            continue;
        if (std::isnan(Next) || Item.Deadline < Next)
            Next = Item.Deadline;
    }
    return Next;
}
