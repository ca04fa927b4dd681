#pragma once
// One task, one queued alert, and the per-task display format.

#include "datetime.h"

#include <cstdint>
#include <string>
#include <vector>

// How a task's remaining time is shown. Stored as one byte; a file may hold
// any value 0..255, and values past dfYears are kept as they are.
enum TDisplayFormat : std::uint8_t {
    dfNormal = 0,
    dfHours = 1,
    dfDays = 2,
    dfMonths = 3,
    dfYears = 4,
};

inline constexpr std::size_t MaxShortTextChars = 50;
inline constexpr std::size_t MaxAlertLongTextChars = 255;

struct TEventItem {
    TDateTime Deadline = 0;
    TDateTime Start = 0;
    std::string ShortText;                // UTF-8, at most 50 characters
    std::vector<std::string> LongText;    // one entry per line, UTF-8
    bool Once = false;
    bool ByWeekdays = false;
    bool Sunday = false;
    bool Monday = false;
    bool Tuesday = false;
    bool Wednesday = false;
    bool Thursday = false;
    bool Friday = false;
    bool Saturday = false;
    bool ShowOld = false;
    bool IsOld = false;
    TDisplayFormat DisplayFormat = dfNormal;
    bool AlertPending = false;

    // Weekday flag by ISO number, Monday = 1 ... Sunday = 7.
    bool RecursOn(int IsoWeekday) const;

    bool operator==(const TEventItem&) const = default;
};

struct TAlertItem {
    std::string ShortText;   // at most 50 characters
    std::string LongText;    // at most 255 characters, lines ended by "\r\n"
    TDateTime Deadline = 0;

    bool operator==(const TAlertItem&) const = default;
};
