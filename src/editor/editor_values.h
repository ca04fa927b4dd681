#pragma once
// The values of one task as the editor shows them and hands them back: a task
// record. The editor has no controls for IsOld, DisplayFormat and
// AlertPending; it hands them back at their defaults.

#include "event_item.h"

using TEditorValues = TEventItem;
