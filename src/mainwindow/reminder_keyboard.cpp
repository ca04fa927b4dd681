// The keyboard in the list: the row the keyboard acts on and its selection
// mark, bringing that row into view, the context menu opened over it, and
// the keys of the task commands.
#include "reminder.h"

#include "commands_logic.h"
#include "listview_state.h"
#include "myTPanel.h"

#include <QFrame>
#include <QMenu>
#include <QPalette>
#include <QScrollBar>

#include <algorithm>

int TMainForm::KeyboardRow() const
{
    // The row marked last time (shown or scrolled off the list area), when
    // it still shows the selected task.
    if (SelectionShownRow >= 0 && SelectionShownRow < RowCount()
        && RowTaskIndex(SelectionShownRow) == SelectedTask)
        return SelectionShownRow;
    if (!ListView)
        return -1;
    return ::KeyboardRow(ListView->TaskIndexes, SelectedTask);
}

void TMainForm::ShowKeyboardSelection()
{
    int Index = -1;
    TMyPanelCl* Target = nullptr;
    if (isActiveWindow()) {
        Index = KeyboardRow();
        Target = Row(Index);
    }
    const int Task = Target ? Target->GetTaskIndex() : -1;
    if (Target == SelectionShownOn && Task == SelectionShownTask) {
        SelectionShownRow = Index;
        return;
    }
    if (SelectionShownOn)
        SelectionShownOn->setPalette(QPalette());
    SelectionShownOn = Target;
    SelectionShownRow = Index;
    SelectionShownTask = Task;
    if (Target) {
        QPalette Selected = Target->palette();
        Selected.setColor(QPalette::Window, Selected.color(QPalette::Highlight));
        Selected.setColor(QPalette::WindowText, Selected.color(QPalette::HighlightedText));
        Target->setPalette(Selected);
    }
}

void TMainForm::ScrollRowIntoView(int Index)
{
    // Only the rows in the list area have widgets; every row of the list has
    // the same height, so a row off screen is brought in by its number.
    if (Index < 0 || Index >= RowCount() || ScrollBar1->isHidden())
        return;
    if (Index < ScrollPos) {
        ScrollBar1->setValue(Index);
        return;
    }
    const int RowHeight = std::max(ListViewState().RowHeight, 1);
    const int Fit = std::max(Panel1->contentsRect().height() / RowHeight, 1);
    if (Index >= ScrollPos + Fit)
        ScrollBar1->setValue(std::min(Index - Fit + 1, ScrollBar1->maximum()));
}

void TMainForm::ChooseKeyboardRow(int Index)
{
    const int Task = RowTaskIndex(Index);
    if (Task < 0)
        return;
    SelectedTask = Task;
    MenuTarget.reset();
    ScrollRowIntoView(Index);
    ShowKeyboardSelection();
}

void TMainForm::PopupFromKeyboard()
{
    if (PopupMenu->isVisible())
        return;
    const int Index = KeyboardRow();
    KeyboardPopupRow = Index;
    QPoint At = Panel1->mapToGlobal(Panel1->contentsRect().topLeft() + QPoint(8, 8));
    if (Index >= 0) {
        ScrollRowIntoView(Index);
        if (const TMyPanelCl* Target = Row(Index))
            At = Target->mapToGlobal(QPoint(Target->width() / 4, Target->height() / 2));
    }
    PopupMenu->popup(At);
}

bool TMainForm::ListKeyDown(int Key, Qt::KeyboardModifiers Modifiers)
{
    if (Key == Qt::Key_Menu || (Key == Qt::Key_F10 && Modifiers.testFlag(Qt::ShiftModifier))) {
        PopupFromKeyboard();
        return true;
    }
    if (Modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const auto Step = [this](TRowStep How) {
        ChooseKeyboardRow(SteppedRow(KeyboardRow(), RowCount(), How));
        return true;
    };
    switch (Key) {
    case Qt::Key_Insert:
        Add1Click();
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int Task = RowTaskIndex(KeyboardRow());
        if (Task < 0)
            return true;   // no row to act on
        SelectedTask = Task;
        MenuTarget.reset();
        ShowKeyboardSelection();
        if (Key == Qt::Key_Delete)
            Remove1Click();
        else
            Edit1Click();
        return true;
    }
    case Qt::Key_Up:
        return Step(TRowStep::Previous);
    case Qt::Key_Down:
        return Step(TRowStep::Next);
    case Qt::Key_Home:
        return Step(TRowStep::First);
    case Qt::Key_End:
        return Step(TRowStep::Last);
    default:
        return false;
    }
}
