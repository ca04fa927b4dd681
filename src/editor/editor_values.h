#pragma once
// The values of one task as the editor shows them and hands them back.

#include "datetime.h"
#include "event_item.h"

#include <string>
#include <vector>

struct TEditorValues {
    TDateTime Deadline = 0;
    TDateTime Start = 0;
    std::string ShortText;               // UTF-8
    std::vector<std::string> LongText;   // one entry per line, UTF-8
    bool Once = true;
    bool ByWeekdays = false;
    bool Sunday = false;
    bool Monday = false;
    bool Tuesday = false;
    bool Wednesday = false;
    bool Thursday = false;
    bool Friday = false;
    bool Saturday = false;
    bool ShowOld = false;

    bool operator==(const TEditorValues&) const = default;
};

// The editor's values of a task record.
TEditorValues EditorValuesOf(const TEventItem& Item);
