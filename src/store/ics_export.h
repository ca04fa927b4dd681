#pragma once
// The task list as an iCalendar file (RFC 5545) that calendar programs
// import: one event per task at its deadline, weekly tasks as a recurring
// event, an alarm at the deadline.

#include "event_item.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The whole calendar, lines ended by CRLF and folded at 75 octets.
// StampUtcSeconds (seconds since 1970-01-01 UTC) is the moment of the export
// (DTSTAMP). Deadlines are the program's local wall-clock times and are
// written as floating local times (no time zone). A task whose deadline is
// not a valid moment is left out and a note on it appended to Notes.
//
// A task recurs as the due check rolls it forward: neither once-only nor a
// kept past occurrence, with at least one weekday chosen. Its event repeats
// weekly on those weekdays from its deadline; when the deadline itself falls
// on a day not chosen, that one occurrence is an event of its own and the
// series starts at the next chosen day. The alarm goes with every event whose
// reminder is still to come: a pending one, or a recurring task.
// Each event's UID stays the same from one export to the next while the task
// keeps its texts and its deadline (for a weekly task: its weekdays and time
// of day, so a task that moved on to its next week keeps its UID).
std::string ExportIcs(const std::vector<TEventItem>& Items, std::int64_t StampUtcSeconds,
                      std::vector<std::string>& Notes);

// A TEXT value with backslash, semicolon, comma and line breaks escaped;
// other control characters but the tab are dropped.
std::string IcsEscapeText(std::string_view Text);
// One content line, folded: no line longer than 75 octets, breaks only
// between UTF-8 characters, each continuation starting with a blank; ends
// with CRLF.
std::string IcsFoldLine(std::string_view Line);
