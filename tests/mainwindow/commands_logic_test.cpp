// The decisions of the task commands: the context menu's target, enabling
// and check marks; the keyboard's row; which record a command changes after
// its dialog; the scroll position after an add; the record made from the
// editor's values.
#include "commands_logic.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// PopupChoice takes whether the click fell on the empty area, the selected task and the hot row,
// if any. A hot row moves the selection to it and sets the check marks. With neither a hot row nor
// the empty area, the row items stay on but the selection and marks are left. The empty area alone
// turns everything off, and "For this task" is off whenever the click fell there.
TEST(PopupChoice, TargetEnablingAndCheckMarks)
{
    struct TCase {
        const char* Name;
        bool OnEmpty;
        std::optional<TPopupRow> Row;
        bool Remove, Edit, ThisTask;
        int Selected;
        bool SetChecks;
        // Checked is what the row's format maps to in these cases: dfNormal 0, dfDays 2, dfYears
        // 4, and -1 for a format past years.
        int Checked;
    };
    // SelectedTask is 4 before the menu opens.
    const TCase Cases[] = {
        {"right click on the empty area", true, std::nullopt, false, false, false, 4, false, -1},
        {"right click on a row in days", false, TPopupRow{2, dfDays}, true, true, true, 2, true, 2},
        {"a row in years", false, TPopupRow{0, dfYears}, true, true, true, 0, true, 4},
        {"a format past years checks none", false, TPopupRow{1, 7}, true, true, true, 1, true, -1},
        {"no hot row, not on the empty area", false, std::nullopt, true, true, true, 4, false, -1},
        // A row left hot while the click went to the empty area: the row's
        // items come back, "For this task" stays off.
        {"empty area with a hot row", true, TPopupRow{3, dfNormal}, true, true, false, 3, true, 0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TPopupChoice Choice = PopupChoice(C.OnEmpty, 4, C.Row);
        EXPECT_EQ(Choice.RemoveEnabled, C.Remove);
        EXPECT_EQ(Choice.EditEnabled, C.Edit);
        EXPECT_EQ(Choice.ThisTaskEnabled, C.ThisTask);
        EXPECT_EQ(Choice.SelectedTask, C.Selected);
        EXPECT_EQ(Choice.SetChecks, C.SetChecks);
        // Without SetChecks the marks are left alone, so Checked carries no meaning and is not
        // compared.
        if (C.SetChecks) {
            EXPECT_EQ(Choice.Checked, C.Checked);
        }
    }
}

// KeyboardRow maps the selected task to its position in the row list: task 3 is the second row, so
// it gives 1. A task with no row, or one past the list, falls back to the first row; an empty list
// gives -1.
TEST(KeyboardRow, TheSelectedTasksRowElseTheFirst)
{
    // Rows of the tasks 1, 3 and 4 (0 and 2 have not started).
    const std::vector<int> Rows{1, 3, 4};
    EXPECT_EQ(KeyboardRow(Rows, 3), 1);
    EXPECT_EQ(KeyboardRow(Rows, 4), 2);
    EXPECT_EQ(KeyboardRow(Rows, 2), 0) << "a task without a row";
    EXPECT_EQ(KeyboardRow(Rows, 9), 0) << "past the end of the list";
    EXPECT_EQ(KeyboardRow({}, 0), -1);
}

// SteppedRow moves by one or jumps to an end, clamped to 0..Count-1, so Previous from 0 and Next
// from the last row stay put. With no rows it gives -1, and a row of -1 stepping Next lands on 0.
TEST(SteppedRow, StaysWithinTheRows)
{
    struct TCase {
        int Row, Count;
        TRowStep Step;
        int Expected;
    };
    const TCase Cases[] = {
        {1, 3, TRowStep::Previous, 0}, {0, 3, TRowStep::Previous, 0},
        {1, 3, TRowStep::Next, 2},     {2, 3, TRowStep::Next, 2},
        {2, 3, TRowStep::First, 0},    {0, 3, TRowStep::Last, 2},
        {0, 0, TRowStep::Next, -1},    {-1, 2, TRowStep::Next, 0},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(SteppedRow(C.Row, C.Count, C.Step), C.Expected)
            << C.Row << " of " << C.Count << ", step " << static_cast<int>(C.Step);
}

// Builds a weekly task due on Mondays whose start lies seven days before its deadline, with its
// alert still pending. The tests derive their moved, rolled and kept variants from it.
TEventItem Weekly(const char* Text, TDateTime Deadline)
{
    TEventItem Item;
    Item.ShortText = Text;
    Item.Start = Deadline - 7;
    Item.Deadline = Deadline;
    Item.ByWeekdays = true;
    Item.Monday = true;
    Item.AlertPending = true;
    return Item;
}

// The task rolled on to the next week.
TEventItem RolledOn(const TEventItem& Item)
{
    TEventItem Rolled = Item;
    Rolled.Start = Item.Deadline;
    Rolled.Deadline = Item.Deadline + 7;
    return Rolled;
}

// Its passed occurrence, kept as an old task.
TEventItem KeptPast(const TEventItem& Item)
{
    TEventItem Kept = Item;
    // Only IsOld and AlertPending differ from the task it came from; its dates still equal the
    // original's.
    Kept.IsOld = true;
    Kept.AlertPending = false;
    return Kept;
}

// FindTask looks for record A as read. It starts from Hint but searches the whole list, so a moved
// record is still found and a hint past the end still gives 1. A record differing only in
// AlertPending counts as A. Changed dates, IsOld or another display format make it a different
// record, giving -1.
TEST(FindTask, FindsTheRecordReadWhereverItHasMoved)
{
    const TEventItem A = Weekly("a", 46000.375);
    const TEventItem B = Weekly("b", 46001.375);
    const TEventItem C = Weekly("c", 46002.375);
    TEventItem ADue = A;
    ADue.AlertPending = false;   // its alert was taken meanwhile
    const TEventItem ARolled = RolledOn(A);
    const TEventItem AKept = KeptPast(A);
    TEventItem AOtherFormat = A;
    AOtherFormat.DisplayFormat = dfDays;

    struct TCase {
        const char* Name;
        std::vector<TEventItem> Items;
        int Hint;
        int Expected;
    };
    const TCase Cases[] = {
        {"still at its place", {A, B, C}, 0, 0},
        {"sorted the other way", {C, B, A}, 0, 2},
        {"a record came in before it", {B, B, A, C}, 0, 2},
        {"its alert was taken: the same task", {ADue, B}, 0, 0},
        {"rolled on to its next day: gone", {B, ARolled}, 0, -1},
        {"only its kept past occurrence is left", {AKept, B, ARolled}, 0, -1},
        {"another display format: another record", {AOtherFormat}, 0, -1},
        {"removed", {B, C}, 0, -1},
        {"hint past the end", {B, A}, 5, 1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(FindTask(C.Items, A, C.Hint), C.Expected);
    }
}

// FindTaskAgain also accepts A rolled on: the same text, starting at A's deadline and due a week
// later. The record as read wins over a rolled twin even when the twin comes first. A kept past
// occurrence alone, an earlier deadline or another text give -1.
TEST(FindTaskAgain, FindsTheRecordReadOrTheSameTaskRolledOn)
{
    const TEventItem A = Weekly("a", 46000.375);
    const TEventItem B = Weekly("b", 46001.375);
    const TEventItem ARolled = RolledOn(A);
    const TEventItem AKept = KeptPast(A);
    TEventItem AEarlier = ARolled;
    // It starts at A's deadline like a rolled task, but its deadline lies before that start.
    AEarlier.Deadline = A.Deadline - 7;
    TEventItem ARolledOtherText = ARolled;
    ARolledOtherText.ShortText = "a2";

    struct TCase {
        const char* Name;
        std::vector<TEventItem> Items;
        int Expected;
    };
    const TCase Cases[] = {
        {"still there", {B, A}, 1},
        {"the record read comes before a rolled one", {ARolled, A}, 1},
        {"rolled on to its next day", {B, ARolled}, 1},
        {"rolled on, its past occurrence kept", {AKept, B, ARolled}, 2},
        {"only its kept past occurrence", {AKept, B}, -1},
        {"moved back: another task", {AEarlier}, -1},
        {"rolled on but its text differs: another task", {ARolledOtherText}, -1},
        {"removed", {B}, -1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(FindTaskAgain(C.Items, A, 0), C.Expected);
    }
}

// EditedTask builds the saved record from the editor's values. Dates left as read take the current
// record's dates, so a roll made by a tick meanwhile survives; a newly typed deadline keeps the
// editor's dates instead. The alert stays taken if a tick took it meanwhile, but a task whose
// alert was already taken when the dialog opened gets a new one.
TEST(EditedTask, DatesLeftAsReadFollowWhatATickDidMeanwhile)
{
    const TEventItem Read = Weekly("a", 46000.375);
    const TEventItem Rolled = RolledOn(Read);
    TEventItem AlertTaken = Read;
    AlertTaken.AlertPending = false;
    TEventItem Overdue = Read;   // its alert came before the dialog opened
    Overdue.AlertPending = false;

    TEditorValues Kept = Read;
    Kept.ShortText = "a, edited";
    TEditorValues NewDeadline = Kept;
    NewDeadline.Deadline = Read.Deadline + 1;

    struct TCase {
        const char* Name;
        TEventItem Read, Current;
        TEditorValues Values;
        TDateTime Start, Deadline;
        bool AlertPending;
    };
    const TCase Cases[] = {
        {"nothing happened meanwhile", Read, Read, Kept, Read.Start, Read.Deadline, true},
        {"rolled on, dates left", Read, Rolled, Kept, Rolled.Start, Rolled.Deadline, true},
        {"alert taken, dates left", Read, AlertTaken, Kept, Read.Start, Read.Deadline, false},
        {"rolled on, a new deadline typed", Read, Rolled, NewDeadline, Read.Start,
         Read.Deadline + 1, true},
        {"overdue before the dialog: a new alert", Overdue, Overdue, Kept, Read.Start,
         Read.Deadline, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TEventItem Item = EditedTask(C.Read, C.Current, C.Values);
        // In every case the text comes from the editor, and the format and the old flag are reset.
        EXPECT_EQ(Item.ShortText, "a, edited");
        EXPECT_DOUBLE_EQ(Item.Start, C.Start);
        EXPECT_DOUBLE_EQ(Item.Deadline, C.Deadline);
        EXPECT_EQ(Item.AlertPending, C.AlertPending);
        EXPECT_EQ(Item.DisplayFormat, dfNormal);
        EXPECT_FALSE(Item.IsOld);
    }
}

// ScrollPosAfterInsert moves the view down by one only when the new row lands above the top row in
// view, so a row at 2 with the view at 5 gives 6. A row at or below the top, or -1 for none,
// leaves the view as it was.
TEST(ScrollPosAfterInsert, KeepsTheTopRowInView)
{
    struct TCase {
        int ScrollPos, Inserted, Expected;
    };
    const TCase Cases[] = {
        {5, 2, 6},   // above the rows in view
        {5, 5, 5},   // at the top of the view: it shows there
        {5, 9, 5},   // below
        {0, 0, 0},   // not scrolled
        {5, -1, 5},  // no row came in
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(ScrollPosAfterInsert(C.ScrollPos, C.Inserted), C.Expected)
            << "scrolled by " << C.ScrollPos << ", row in at " << C.Inserted;
}

// NewTaskOf copies the editor's dates, texts, weekdays and ShowOld into a new record that has a
// pending alert, is not old and uses the normal format. The empty middle line of the long text is
// kept.
TEST(NewTaskOf, TheEditorsValuesWithANewAlertAndNotOld)
{
    TEditorValues Values;
    Values.Deadline = 46000.5;
    Values.Start = 45999.25;
    Values.ShortText = "Call back";
    Values.LongText = {"first", "", "third"};
    Values.Once = false;
    Values.ByWeekdays = true;
    Values.Tuesday = Values.Saturday = true;
    Values.ShowOld = true;
    const TEventItem Item = NewTaskOf(Values);
    TEventItem Expected;
    Expected.Deadline = 46000.5;
    Expected.Start = 45999.25;
    Expected.ShortText = "Call back";
    Expected.LongText = {"first", "", "third"};
    Expected.ByWeekdays = true;
    Expected.Tuesday = Expected.Saturday = true;
    Expected.ShowOld = true;
    Expected.IsOld = false;
    Expected.DisplayFormat = dfNormal;
    Expected.AlertPending = true;
    EXPECT_EQ(Item, Expected);
}

// Each "Add form" entry's member gets its own key plus "!", so every editor field must come from
// the member with the same key; two swapped fields would fail.
TEST(EditorTextsOf, EveryTextOfTheAddFormSection)
{
    TTexts Texts;
    for (const TTextEntry& Entry : TextEntries) {
        if (std::string_view(Entry.Section) == "Add form")
            Texts.*Entry.Member = QString::fromUtf8(Entry.Key) + QStringLiteral("!");
    }
    const TEditorTexts Editor = EditorTextsOf(Texts);
    EXPECT_EQ(Editor.CaptionAddAddForm, QStringLiteral("CaptionAddAddForm!"));
    EXPECT_EQ(Editor.CaptionEditAddForm, QStringLiteral("CaptionEditAddForm!"));
    EXPECT_EQ(Editor.StartTaskAddForm, QStringLiteral("StartTaskAddForm!"));
    EXPECT_EQ(Editor.DeadLineTaskAddForm, QStringLiteral("DeadLineTaskAddForm!"));
    EXPECT_EQ(Editor.ShortDescAddForm, QStringLiteral("ShortDescAddForm!"));
    EXPECT_EQ(Editor.LongDescAddForm, QStringLiteral("LongDescAddForm!"));
    EXPECT_EQ(Editor.OnceAddForm, QStringLiteral("OnceAddForm!"));
    EXPECT_EQ(Editor.ChooseAddForm, QStringLiteral("ChooseAddForm!"));
    EXPECT_EQ(Editor.SunAddForm, QStringLiteral("SunAddForm!"));
    EXPECT_EQ(Editor.MonAddForm, QStringLiteral("MonAddForm!"));
    EXPECT_EQ(Editor.TueAddForm, QStringLiteral("TueAddForm!"));
    EXPECT_EQ(Editor.WenAddForm, QStringLiteral("WenAddForm!"));
    EXPECT_EQ(Editor.ThrAddForm, QStringLiteral("ThrAddForm!"));
    EXPECT_EQ(Editor.FriAddForm, QStringLiteral("FriAddForm!"));
    EXPECT_EQ(Editor.SatAddForm, QStringLiteral("SatAddForm!"));
    EXPECT_EQ(Editor.ShOldTasks, QStringLiteral("ShOldTasks!"));
    EXPECT_EQ(Editor.StartEndMess, QStringLiteral("StartEndMess!"));
}

}   // namespace
