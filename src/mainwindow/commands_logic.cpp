/*
 * Holds the task commands' decisions as plain functions over task records and row indices. After
 * its dialog, a command finds its record again with FindTaskAgain. That function falls back from
 * the exact record (FindTask, using SameTask) to the task rolled on to a later deadline.
 * EditedTask then builds the replacement record, starting from NewTaskOf. PopupChoice, KeyboardRow
 * and SteppedRow settle what the context menu and the keyboard act on.
 */
#include "commands_logic.h"

#include <algorithm>
#include <cstddef>

TPopupChoice PopupChoice(bool OnEmpty, int SelectedTask, const std::optional<TPopupRow>& Row)
{
    TPopupChoice Choice;
    // Opening on the empty area disables all three items and keeps SelectedTask. A row then
    // re-enables removing and editing, but "For this task" stays as set here.
    Choice.RemoveEnabled = Choice.EditEnabled = Choice.ThisTaskEnabled = !OnEmpty;
    Choice.SelectedTask = SelectedTask;
    if (Row) {
        Choice.SelectedTask = Row->TaskIndex;
        Choice.RemoveEnabled = Choice.EditEnabled = true;
        Choice.SetChecks = true;
        // A format outside dfNormal..dfYears gives -1, so every check mark is cleared.
        Choice.Checked = Row->Format >= dfNormal && Row->Format <= dfYears ? Row->Format : -1;
    }
    return Choice;
}

int KeyboardRow(const std::vector<int>& RowTasks, int SelectedTask)
{
    if (RowTasks.empty())
        return -1;
    const auto Found = std::find(RowTasks.begin(), RowTasks.end(), SelectedTask);
    // A selected task that no row shows falls back to the first row.
    return Found == RowTasks.end() ? 0 : static_cast<int>(Found - RowTasks.begin());
}

int SteppedRow(int Row, int Count, TRowStep Step)
{
    if (Count <= 0)
        return -1;
    switch (Step) {
    case TRowStep::Previous:
        // Stepping past either end stays on the end row; for example, Next from row 4 of 5 gives
        // 4.
        return std::clamp(Row - 1, 0, Count - 1);
    case TRowStep::Next:
        return std::clamp(Row + 1, 0, Count - 1);
    case TRowStep::First:
        return 0;
    case TRowStep::Last:
        break;
    }
    return Count - 1;
}

bool SameTask(const TEventItem& A, const TEventItem& B)
{
    TEventItem Left = A;
    // Copying B's AlertPending into the copy of A makes the comparison ignore that one field.
    Left.AlertPending = B.AlertPending;
    return Left == B;
}

int FindTask(const std::vector<TEventItem>& Items, const TEventItem& Read, int Hint)
{
    if (Hint >= 0 && static_cast<std::size_t>(Hint) < Items.size() && SameTask(Items[Hint], Read))
        return Hint;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (SameTask(Items[i], Read))
            return static_cast<int>(i);
    }
    return -1;
}

int FindTaskAgain(const std::vector<TEventItem>& Items, const TEventItem& Read, int Hint)
{
    const int At = FindTask(Items, Read, Hint);
    if (At >= 0)
        return At;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        TEventItem Rolled = Items[i];
        // Only current records whose deadline is later than the one read can be the task rolled
        // on. Giving them Read's dates lets SameTask compare every other field.
        if (Rolled.IsOld || CompareDateTime(Rolled.Deadline, Read.Deadline) <= 0)
            continue;
        Rolled.Start = Read.Start;
        Rolled.Deadline = Read.Deadline;
        if (SameTask(Rolled, Read))
            return static_cast<int>(i);
    }
    return -1;
}

TEventItem EditedTask(const TEventItem& Read, const TEventItem& Current,
                      const TEditorValues& Values)
{
    TEventItem Item = NewTaskOf(Values);
    const bool DatesAsRead = CompareDateTime(Values.Start, Read.Start) == 0
        && CompareDateTime(Values.Deadline, Read.Deadline) == 0;
    const bool Ticked = Current.Start != Read.Start || Current.Deadline != Read.Deadline
        || Current.AlertPending != Read.AlertPending;
    // For example, suppose the user changed only the text while a tick rolled the deadline on by a
    // week. Both conditions hold, so the new record keeps the rolled dates and the alert state the
    // tick left instead of the ones read.
    if (DatesAsRead && Ticked) {
        Item.Start = Current.Start;
        Item.Deadline = Current.Deadline;
        Item.AlertPending = Current.AlertPending;
    }
    return Item;
}

int ScrollPosAfterInsert(int ScrollPos, int InsertedRow)
{
    // A row inserted at or below the top row shown, or -1, leaves the position unchanged. For
    // example, ScrollPos 3 with a row inserted at 1 gives 4.
    return InsertedRow >= 0 && InsertedRow < ScrollPos ? ScrollPos + 1 : ScrollPos;
}

TEventItem NewTaskOf(const TEditorValues& Values)
{
    // Values is itself a TEventItem, so every field the editor holds carries over before the three
    // fields it has no controls for are set.
    TEventItem Item = Values;
    Item.IsOld = false;
    Item.DisplayFormat = dfNormal;
    Item.AlertPending = true;
    return Item;
}

TEditorTexts EditorTextsOf(const TTexts& Texts)
{
    return Texts;
}
