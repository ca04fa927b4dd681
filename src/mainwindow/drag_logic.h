#pragma once
// Dragging the main window by its body: one step per mouse move. Screen edges
// attract the window and hold it; a window touching an edge slides along it
// and leaves only when the pointer has moved more than 10 pixels away from
// where the drag began.

#include <functional>

struct TDragPoint {
    int X = 0, Y = 0;
    bool operator==(const TDragPoint&) const = default;
};

struct TDragWindow {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TDragWindow&) const = default;
};

struct TDragState {
    bool DragBlocked = false;
    TDragPoint LastCursor;
    TDragPoint DockAnchor;
    bool DockAnchorSet = false;
    bool Docked = false;
};

// Pixels the pointer must travel from the anchor before a window leaves an
// edge, and the margin inside which a free window snaps to an edge.
inline constexpr int DragEdgeMargin = 10;

// Moves the window to (Left, Top) and returns where it actually landed (the
// window manager may adjust the position, e.g. by its own edge snapping).
using TPlaceWindow = std::function<TDragPoint(int Left, int Top)>;

// One mouse move. Pointer is in screen coordinates; ScreenWidth is the
// primary screen's width, WorkHeight the work area's height. Every change of
// Left or Top goes through Place, and the next test reads the result.
void DragStep(TDragState& State, TDragWindow& Window, TDragPoint Pointer, bool LeftButtonHeld,
              int ScreenWidth, int WorkHeight, const TPlaceWindow& Place);

// Releasing a mouse button ends the docked drag: the next one takes a new anchor.
inline void DragRelease(TDragState& State) { State.DockAnchorSet = false; }
