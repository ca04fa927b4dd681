#pragma once
// Decisions of the task editor, apart from its widgets: on which days of the
// current month the task falls due, the character counters, and how the long
// description's lines map to the memo's text.

#include "datetime.h"
#include "event_item.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int ShortTextLimit = 50;
inline constexpr int LongTextLimit = 2550;

// Days from Date to the next day on which Task recurs (its weekday flags),
// looking at the days after Date only: 1..7 (7 when only Date's own weekday
// is chosen), 0 when no weekday is chosen.
int DaysToNextCheckedDay(TDateTime Date, const TEventItem& Task);

// Bit n stands for day n of the month.
using TDaySet = std::uint32_t;
inline constexpr TDaySet DayBit(int Day) { return TDaySet{1} << Day; }

// The days of Now's month on which Task falls due after today. Weekday mode
// (ByWeekdays): every later day of the month whose weekday is chosen. Once
// mode: the deadline's day when it lies in this month after today.
TDaySet MarkedDaysFor(TDateTime Now, const TEventItem& Task);

// The date of DatePart with the time of day of TimePart, to the millisecond;
// DatePart when either is not a valid moment.
TDateTime JoinDateAndTime(TDateTime DatePart, TDateTime TimePart);

// What the short description's counter shows: the characters still free.
int ShortTextCounter(std::string_view ShortText);
// What the long description's counter shows: the characters of all lines,
// line breaks not counted.
int LongTextCounter(const std::vector<std::string>& Lines);

// The lines of a memo's text ('\n' between lines). A text that ends with a
// line break has no empty line after it, so an empty text has no lines.
std::vector<std::string> MemoLines(std::string_view Text);
// The memo's text for Lines; MemoLines gives Lines back.
std::string MemoText(const std::vector<std::string>& Lines);
