/*
 * Carries out one drag step of the main window. DragStep decides where the window goes from its
 * rectangle and from the pointer's movement since the previous step, and TDragMove forwards each
 * change through the Place callback. TDragState carries the last pointer position, the anchor
 * taken when an edge is first touched, and the docked flag from step to step; DragRelease must
 * clear the anchor between drags.
 */
#include "drag_logic.h"

namespace {

class TDragMove {
public:
    TDragMove(TDragWindow& Window, const TPlaceWindow& Place) : W(Window), Place(Place) {}

    void SetTop(int Top) { MoveTo(W.Left, Top); }
    void SetLeft(int Left) { MoveTo(Left, W.Top); }

private:
    // Unchanged positions are skipped. The position Place actually landed on is stored, so the
    // later tests of the same step see the real position; without Place, the requested position is
    // taken.
    void MoveTo(int Left, int Top)
    {
        if (Left == W.Left && Top == W.Top)
            return;
        const TDragPoint Landed = Place ? Place(Left, Top) : TDragPoint{Left, Top};
        W.Left = Landed.X;
        W.Top = Landed.Y;
    }

    TDragWindow& W;
    const TPlaceWindow& Place;
};

}  // namespace

void DragStep(TDragState& S, TDragWindow& W, TDragPoint P, bool LeftButtonHeld, int SW, int WH,
              const TPlaceWindow& Place)
{
    constexpr int M = DragEdgeMargin;
    TDragMove Move(W, Place);

    // Without the button held, or on the one step after a block, only the pointer is recorded, so
    // the next step's delta starts from here.
    if (!LeftButtonHeld || S.DragBlocked) {
        S.DragBlocked = false;
        S.LastCursor = P;
        return;
    }

    const bool TouchesNoEdge =
        W.Top != 0 && W.Left + W.Width != SW && W.Left != 0 && W.Top + W.Height != WH;
    if (TouchesNoEdge) {
        // A free window farther than the margin from every edge follows the pointer; otherwise it
        // jumps to the edge it is near, and the anchor is dropped for the next docked phase.
        if (W.Top - M >= 0 && W.Left + W.Width + M <= SW && W.Left - M >= 0 &&
            W.Top + W.Height + M <= WH) {
            Move.SetTop(W.Top + (P.Y - S.LastCursor.Y));
            Move.SetLeft(W.Left + (P.X - S.LastCursor.X));
        } else {
            if (W.Top - M < 0)
                Move.SetTop(0);
            if (W.Left + W.Width + M > SW)
                Move.SetLeft(SW - W.Width);
            if (W.Left - M < 0)
                Move.SetLeft(0);
            if (W.Top + W.Height + M > WH)
                Move.SetTop(WH - W.Height);
            S.DockAnchorSet = false;
        }
    } else {
        // The first step on an edge anchors the pointer, and leaving needs a move of more than 10
        // pixels from there. E.g. docked at the top with anchor Y 300, a pointer at Y 311 moves
        // the window to top 11.
        if (!S.DockAnchorSet) {
            S.DockAnchor = P;
            S.DockAnchorSet = true;
        }
        const auto SlideHorizontally = [&] {
            if (W.Left - M < 0)
                Move.SetLeft(0);
            else if (W.Left + W.Width + M > SW)
                Move.SetLeft(SW - W.Width);
            else
                Move.SetLeft(W.Left + (P.X - S.LastCursor.X));
        };
        const auto SlideVertically = [&] {
            if (W.Top - M < 0)
                Move.SetTop(0);
            else if (W.Top + W.Height + M > WH)
                Move.SetTop(WH - W.Height);
            else
                Move.SetTop(W.Top + (P.Y - S.LastCursor.Y));
        };
        // Each edge is tested in turn on the position left by the previous test, so a window in a
        // corner can leave one edge while sliding along the other.
        if (W.Top == 0) {
            if (P.Y - S.DockAnchor.Y > M)
                Move.SetTop(M + 1);
            else
                SlideHorizontally();
        }
        if (W.Left + W.Width == SW) {
            if (S.DockAnchor.X - P.X > M)
                Move.SetLeft(SW - W.Width - M - 1);
            else
                SlideVertically();
        }
        if (W.Left == 0) {
            if (P.X - S.DockAnchor.X > M)
                Move.SetLeft(M + 1);
            else
                SlideVertically();
        }
        if (W.Top + W.Height == WH) {
            if (S.DockAnchor.Y - P.Y > M)
                Move.SetTop(WH - W.Height - M - 1);
            else
                SlideHorizontally();
        }
    }

    // Docked reflects only the left and right screen edges, not the top or bottom.
    S.Docked = W.Left == 0 || W.Left + W.Width == SW;
    S.LastCursor = P;
}
