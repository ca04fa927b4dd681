#pragma once
// Time arithmetic of the task store: whole-unit spans, the remaining-time
// texts and the next occurrence of a weekday-recurring task.
//
// Spans are computed from the two moments rounded to whole milliseconds, so
// exact boundaries give exact results despite the doubles. Every function is
// total over any double.

#include "event_item.h"

#include <cstdint>
#include <string>

std::int64_t WholeSeconds(TDateTime A, TDateTime B);
std::int64_t WholeHours(TDateTime A, TDateTime B);
std::int64_t WholeDays(TDateTime A, TDateTime B);
std::int64_t WholeMonths(TDateTime A, TDateTime B);
std::int64_t WholeYears(TDateTime A, TDateTime B);

std::string ClockText(TDateTime Now, TDateTime Deadline);
std::string DaysText(TDateTime Now, TDateTime Deadline);
std::string MonthsText(TDateTime Now, TDateTime Deadline);
std::string YearsText(TDateTime Now, TDateTime Deadline);
std::string RemainingText(TDisplayFormat Format, TDateTime Start, TDateTime Deadline, TDateTime Now);

// Days (1..7) from the item's deadline to its next chosen weekday; 0 when no
// weekday is chosen (the record cannot roll forward).
int DaysToNextWeekday(const TEventItem& Item);
