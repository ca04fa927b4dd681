// Dragging the window by its body.
#include "reminder.h"

#include "drag_logic.h"

namespace {

TDragPoint ToDrag(const QPoint& P) { return {P.x(), P.y()}; }
QPoint ToQt(const TDragPoint& P) { return {P.X, P.Y}; }

}  // namespace

void TMainForm::FormMouseMove(Qt::MouseButtons Buttons)
{
    // The form's drag fields are copied into this state, stepped by DragStep and copied back
    // below; a field missed on either side would lose its change.
    TDragState State;
    State.DragBlocked = DragBlocked;
    State.LastCursor = ToDrag(LastCursor);
    State.DockAnchor = ToDrag(DockAnchor);
    State.DockAnchorSet = DockAnchorSet;
    State.Docked = Docked;

    TDragWindow Window{Left(), Top(), Width(), Height()};
    // Moves through MoveWindow, so edge snapping applies, and returns where the window actually
    // landed, which may differ from X and Y.
    const TPlaceWindow Place = [this](int X, int Y) {
        MoveWindow(X, Y);
        return TDragPoint{Left(), Top()};
    };
    // Any Env function that is unset gives a zero value here instead.
    const QPoint Pointer = Env.CursorPos ? Env.CursorPos() : QPoint();
    const int ScreenWidth = Env.ScreenGeometry ? Env.ScreenGeometry().width() : 0;
    const int WorkHeight = Env.WorkArea ? Env.WorkArea().height() : 0;
    DragStep(State, Window, ToDrag(Pointer), Buttons.testFlag(Qt::LeftButton), ScreenWidth,
             WorkHeight, Place);

    DragBlocked = State.DragBlocked;
    LastCursor = ToQt(State.LastCursor);
    DockAnchor = ToQt(State.DockAnchor);
    DockAnchorSet = State.DockAnchorSet;
    Docked = State.Docked;
}

// Releasing the button marks the dock anchor unset.
void TMainForm::FormMouseUp() { DockAnchorSet = false; }

void TMainForm::WMInitMenu() { DragBlocked = true; }
