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

// Hours:minutes:seconds; hours are not reduced modulo 24 and keep counting
// for spans of any length.
std::string ClockText(TDateTime Now, TDateTime Deadline);
std::string DaysText(TDateTime Now, TDateTime Deadline);
// Below a whole month (year) the fraction counts 30 (365) days per unit, so the
// band from 30 to 30.4375 days reads "1.000 month" and the band from 365 to
// 365.25 days "1.000 years".
std::string MonthsText(TDateTime Now, TDateTime Deadline);
std::string YearsText(TDateTime Now, TDateTime Deadline);
// The text of a task's row: "Task not started", or "- " when overdue
// followed by the span in the given format.
std::string RemainingText(TDisplayFormat Format, TDateTime Start, TDateTime Deadline, TDateTime Now);
// Whether RemainingText for these moments begins with "-" (the task has
// started and its deadline has passed), in any format, without making it.
bool RemainingTextOverdue(TDateTime Start, TDateTime Deadline, TDateTime Now);

// Days (1..7) from the item's deadline to its next chosen weekday; 0 when no
// weekday is chosen or the deadline is not a valid moment (the record cannot
// roll forward).
int DaysToNextWeekday(const TEventItem& Item);

// The first occurrence of a weekday-recurring item strictly after Now, at the
// deadline's time of day: far-past deadlines jump by whole weeks, so this
// takes bounded time. Returns the deadline unchanged when the item cannot
// roll forward (DaysToNextWeekday is 0) or Now is not a valid moment.
TDateTime NextOccurrenceAfter(const TEventItem& Item, TDateTime Now);
