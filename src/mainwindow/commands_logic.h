#pragma once
// The decisions of the task commands and their menus, as plain functions:
// what the context menu offers and checks when it opens, which row the
// keyboard acts on, which record a command changes after its dialog, and
// where the list stays scrolled when a task comes in.

#include "editor_texts.h"
#include "editor_values.h"
#include "event_item.h"
#include "language.h"

#include <optional>
#include <vector>

// SetTaskFormat's index for every task.
inline constexpr int AllTasks = -10;

// A row the pointer is over (or that the keyboard has chosen) as the context
// menu opens: its task and that task's display format.
struct TPopupRow {
    int TaskIndex = 0;
    int Format = 0;
};

// What the context menu offers when it opens.
struct TPopupChoice {
    bool RemoveEnabled = false;     // Remove1
    bool EditEnabled = false;       // Edit1
    bool ThisTaskEnabled = false;   // Forthistask1
    int SelectedTask = 0;           // SelectedTask afterwards
    // The check marks of the five "For this task" items change: only the one
    // of Checked (0 to 4) is set; none for a format past dfYears.
    bool SetChecks = false;
    int Checked = -1;
};

// OnEmpty: opened by a right click on the empty part of the list area. Row:
// the hot row (the last one when several are), or the keyboard's row when
// the keyboard opened the menu; none otherwise. A row selects its task and
// enables removing and editing it; "For this task" goes by OnEmpty.
TPopupChoice PopupChoice(bool OnEmpty, int SelectedTask, const std::optional<TPopupRow>& Row);

// The row the keyboard acts on: the row showing SelectedTask, else the first
// row; -1 when there is none. RowTasks: each row's task, in row order.
int KeyboardRow(const std::vector<int>& RowTasks, int SelectedTask);

enum class TRowStep { Previous, Next, First, Last };
// The row a key moves the keyboard's row to, within Count rows.
int SteppedRow(int Row, int Count, TRowStep Step);

// Whether two records are the same task. Whether its alert is still pending
// does not count: the due check clears it while a dialog is open. A task
// that has rolled on to its next day (its dates changed) or a kept past
// occurrence (IsOld) is another one.
bool SameTask(const TEventItem& A, const TEventItem& B);

// Where the task Read lies in Items now: at Hint when it is still there, else
// the first record that is the same task; -1 when none is.
int FindTask(const std::vector<TEventItem>& Items, const TEventItem& Read, int Hint);

// Where a command finds the task it read before its menu, question or dialog
// (a tick may have run meanwhile): the same record (FindTask), else the task
// rolled on to a later day (all else the same, not a kept past occurrence);
// -1 when neither is there.
int FindTaskAgain(const std::vector<TEventItem>& Items, const TEventItem& Read, int Hint);

// The record an edit puts in place of Current, the task read before the
// dialog (Read) as it is now: the editor's values as a new task. When the
// user left both dates as read and a tick has meanwhile rolled the task on
// or taken its alert, the dates and the alert stay as the tick left them, so
// that the same reminder does not come again.
TEventItem EditedTask(const TEventItem& Read, const TEventItem& Current,
                      const TEditorValues& Values);

// The scroll position that keeps the same task at the top of the list area
// when a row comes in at InsertedRow: one further down when it comes in
// above the first row shown.
int ScrollPosAfterInsert(int ScrollPos, int InsertedRow);

// The record that an add or an edit puts into the list from the editor's
// values: not old, in the normal format, its alert pending.
TEventItem NewTaskOf(const TEditorValues& Values);

// The editor's texts from the language file's section "Add form".
TEditorTexts EditorTextsOf(const TTexts& Texts);
