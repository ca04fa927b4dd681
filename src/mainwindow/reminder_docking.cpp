// The window's place and size: its outer rectangle, every move through the
// edge snapping (the program's own and, once the window keeps still, the
// window manager's), the outer size for the reported frame, and auto-hide at
// a screen edge.
#include "reminder.h"

#include "docking.h"
#include "edge_strip.h"

#include <QEnterEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTimer>

#include <vector>

// ---------------------------------------------------------------- geometry

void TMainForm::CentreOnDesktop()
{
    const QRect Screen = Env.ScreenGeometry();
    MoveWindow(Screen.x() + (Screen.width() - Width()) / 2,
               Screen.y() + (Screen.height() - Height()) / 2);
}

void TMainForm::FitOuterSize()
{
    // A window manager reports the frame of a normal window that is shown;
    // a maximised one has another frame, and a hidden one may have none.
    if (!Env.ReportedFrame || !isVisible() || windowState() != Qt::WindowNoState)
        return;
    const TRefit Next = RefitOuterSize(OuterFit, size(), Env.ReportedFrame(*this));
    OuterFit = Next.Fit;
    if (!Next.Resize)
        return;
    // A fixed border (AutoResize) is fixed at the new size.
    if (minimumSize() == maximumSize())
        setFixedSize(OuterFit.Client);
    else
        resize(OuterFit.Client);
}

int TMainForm::Left() const
{
    return SlidOut ? SlidLeft : frameGeometry().x();
}

int TMainForm::Top() const
{
    return frameGeometry().y();
}

int TMainForm::Width() const
{
    return frameGeometry().width();
}

int TMainForm::Height() const
{
    return frameGeometry().height();
}

void TMainForm::MoveRaw(int X, int Y)
{
    PlacedAt = QPoint(X, Y);
    move(X, Y);
}

void TMainForm::SetBounds(int X, int Y, int W, int H)
{
    if (!Sliding) {
        const TSnapResult Snap = SnapToEdges(X, Y, W, H, Env.WorkArea());
        X = Snap.X;
        Y = Snap.Y;
        Docked = Snap.Docked;
    }
    const QSize Frame = frameGeometry().size() - geometry().size();
    if (QSize(W, H) != frameGeometry().size()) {
        resize(W - Frame.width(), H - Frame.height());
        OuterFit = {size(), Frame};
    }
    MoveRaw(X, Y);
}

void TMainForm::MoveWindow(int X, int Y)
{
    SetBounds(X, Y, Width(), Height());
}

// ---------------------------------------------------------------- auto-hide

void TMainForm::CMMouseLeave()
{
    const QPoint P = Env.CursorPos();
    if (!PointerOutside(P, Left(), Top(), Width(), Height()))
        return;
    // Already out: a second leave must not slide the strip along the screen.
    if (Docked && Settings.AutoHide && !SlidOut && !Sliding) {
        Sliding = true;
        SlideWindow(true);
        Sliding = false;
        SlidOut = true;
    }
}

void TMainForm::CMMouseEnter()
{
    const QPoint P = Env.CursorPos();
    if (!PointerEntered(P, Left(), Top(), Width(), Height()))
        return;
    if (SlidOut && !Sliding) {
        Sliding = true;
        SlideWindow(false);
        Sliding = false;
        SlidOut = false;
    }
}

void TMainForm::BringFullyOnScreen()
{
    const int S = Env.ScreenGeometry().width();
    const QRect Work = Env.WorkArea();
    const bool WasOut = SlidOut;
    const int L = FullyOnScreenLeft(Left(), Width(), S);
    // Docked only when it now touches an edge: a window in the middle of the
    // screen must not slide off when auto-hide is turned on again.
    Docked = IsDocked(L, Width(), Work.x() + Work.width()) || IsDocked(L, Width(), S);
    SlidOut = false;
    MoveRaw(L, Top());
    if (WasOut) {
        EdgeStrip->hide();
        if (!HiddenToTray)
            show();
    }
}

void TMainForm::ShowSlidOutStrip()
{
    const int S = Env.ScreenGeometry().width();
    EdgeStrip->setGeometry(SlidOutStrip(SlidLeft, Top(), Width(), Height(), S));
    EdgeStrip->show();
    EdgeStrip->raise();
}

void TMainForm::SlideWindow(bool Hide)
{
    const int S = Env.ScreenGeometry().width();
    const std::vector<int> Steps = SlideSteps(Hide, Left(), Width(), S);
    if (Steps.empty())
        return;
    const int T = Top();
    if (Hide) {
        for (int L : Steps)
            MoveRaw(L, T);
        // Window managers keep normal windows partly on screen; the strip
        // stands in for the window until the pointer comes back.
        SlidLeft = Steps.back();
        SlidOut = true;
        ShowSlidOutStrip();
        hide();
    } else {
        EdgeStrip->hide();
        SlidOut = false;
        MoveRaw(Steps.front(), T);
        show();
        for (int L : Steps) {
            MoveRaw(L, T);
            repaint();
        }
    }
}

// ---------------------------------------------------------------- events

void TMainForm::moveEvent(QMoveEvent* Event)
{
    QMainWindow::moveEvent(Event);
    // Moves made by the window manager (the user dragging the caption) get
    // the same edge snapping as the program's own moves, once the window has
    // kept still.
    SnapTimer->start();
}

void TMainForm::SnapSettledMove()
{
    // Only moves of a normal window snap. A maximise moves the window before
    // it says that it is maximised; answering that move with one of our own
    // would become the place the window is restored to.
    if (Sliding || SlidOut || !isVisible() || windowState() != Qt::WindowNoState) {
        SettledSize = QSize();
        return;
    }
    const QRect Frame = frameGeometry();
    const QRect Work = Env.WorkArea();
    if (Frame.topLeft() == PlacedAt) {
        // Where the program put it, snapped already or at the end of a slide.
        SettledSize = Frame.size();
        return;
    }
    if (Frame.size() != SettledSize) {
        // A maximise, a restore or a resize: not a move.
        SettledSize = Frame.size();
        Docked = IsDocked(Frame.x(), Frame.width(), Work.x() + Work.width());
        return;
    }
    const QPoint At = Frame.topLeft();
    const TSnapResult Snap = SnapToEdges(At.x(), At.y(), Frame.width(), Frame.height(), Work);
    Docked = Snap.Docked;
    if (Snap.X == At.x() && Snap.Y == At.y())
        return;
    if (At == LastSnapFrom)
        return;   // the window manager refused our answer: do not fight it
    LastSnapFrom = At;
    MoveRaw(Snap.X, Snap.Y);
}

void TMainForm::resizeEvent(QResizeEvent* Event)
{
    QMainWindow::resizeEvent(Event);
    FitOuterSize();
    SnapTimer->start();
    FormResize();
}

void TMainForm::enterEvent(QEnterEvent* Event)
{
    QMainWindow::enterEvent(Event);
    CMMouseEnter();
}

void TMainForm::leaveEvent(QEvent* Event)
{
    QMainWindow::leaveEvent(Event);
    CMMouseLeave();
}
