/*
 * Copies a task record field by field into the editor's values, so IsOld, DisplayFormat and
 * AlertPending keep the values that a default-constructed TEditorValues has.
 */
#include "editor_values.h"

TEditorValues EditorValuesOf(const TEventItem& Item)
{
    TEditorValues Values;
    Values.Deadline = Item.Deadline;
    Values.Start = Item.Start;
    Values.ShortText = Item.ShortText;
    Values.LongText = Item.LongText;
    Values.Once = Item.Once;
    Values.ByWeekdays = Item.ByWeekdays;
    Values.Sunday = Item.Sunday;
    Values.Monday = Item.Monday;
    Values.Tuesday = Item.Tuesday;
    Values.Wednesday = Item.Wednesday;
    Values.Thursday = Item.Thursday;
    Values.Friday = Item.Friday;
    Values.Saturday = Item.Saturday;
    Values.ShowOld = Item.ShowOld;
    return Values;
}
