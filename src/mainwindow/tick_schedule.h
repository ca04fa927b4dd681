#pragma once
// When the reminder timer ticks next: at the next whole second of the wall
// clock (plus a few milliseconds, so the second has surely begun), so that
// the rows, the clock bar and the due check change together; sooner when a
// task's alert falls due before that second, so its box comes at once.

#include "datetime.h"
#include "event_item.h"

#include <limits>
#include <vector>

// How far past a whole second, or past a deadline, a tick is aimed.
inline constexpr int TickMarginMs = 5;

// The milliseconds from Now to the next tick: to the whole second after
// Now's, plus TickMarginMs; or, when NextDeadline lies after Now and before
// that, to NextDeadline plus TickMarginMs. The result lies between 1 and
// 1000 + TickMarginMs whatever Now is, so a tick that comes late (a busy
// machine, a resume, the clock set forward or back) is followed by one at the
// next whole second: no burst of ticks to catch up, no long wait. An invalid
// Now gives 1000; an invalid or passed NextDeadline is ignored.
int TickDelayMs(TDateTime Now,
                TDateTime NextDeadline = std::numeric_limits<double>::quiet_NaN());

// The earliest deadline later than Now among the tasks whose alert is
// pending; NaN when there is none. One pass over the records, no allocation.
TDateTime NextAlertDeadline(const std::vector<TEventItem>& Items, TDateTime Now);
