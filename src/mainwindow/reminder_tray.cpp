// The tray icon and its menu, and hiding the window to the tray (or
// minimising it where there is no tray) and showing it again.
#include "reminder.h"

#include "edge_strip.h"

#include <QAction>
#include <QWindowStateChangeEvent>
#include <QMenu>
#include <QTimer>

#include <chrono>
#include <cstdint>

namespace {

std::int64_t MonotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}   // namespace

void TMainForm::CreateTray()
{
    RxPopupMenu1 = new QMenu(this);
    Show1 = RxPopupMenu1->addAction(QStringLiteral("Show"));
    Hide1 = RxPopupMenu1->addAction(QStringLiteral("Hide"));
    RxPopupMenu1->addSeparator();
    Exit2 = RxPopupMenu1->addAction(QStringLiteral("Exit"));
    RxPopupMenu1->setDefaultAction(Hide1);
    connect(Show1, &QAction::triggered, this, &TMainForm::Show1Click);
    connect(Hide1, &QAction::triggered, this, &TMainForm::Hide1Click);
    connect(Exit2, &QAction::triggered, this, &TMainForm::Exit2Click);

    RxTrayIcon1 = new QSystemTrayIcon(windowIcon(), this);
    RxTrayIcon1->setToolTip(QStringLiteral("Norvella"));
    RxTrayIcon1->setContextMenu(RxPopupMenu1);
    connect(RxTrayIcon1, &QSystemTrayIcon::activated, this, &TMainForm::TrayActivated);
    TrayIsThere();
    TrayWatch = new QTimer(this);
    TrayWatch->setInterval(2000);
    connect(TrayWatch, &QTimer::timeout, this, &TMainForm::CheckTray);
    TrayWatch->start();
}

TWindowState TMainForm::FormState() const
{
    if (HiddenToTray || isMinimized())
        return TWindowState::wsMinimized;
    if (isMaximized())
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

bool TMainForm::TrayIsThere()
{
    const bool There = Env.TrayAvailable && Env.TrayAvailable();
    if (There && !TrayShown) {
        RxTrayIcon1->show();
        TrayShown = true;
    }
    return There;
}

void TMainForm::CheckTray()
{
    // Asking whether there is a tray may be a round trip to the desktop bus
    // (StatusNotifier hosts): ask only while the answer can change something.
    // Every hiding asks for itself.
    if (TrayShown && !HiddenToTray && !MinimizedForNoTray) {
        // Nothing to watch: the watch sleeps until a tick finds the window
        // hidden or minimised again (Timer1Timer), so that the window up
        // with its icon has no wakeups of its own.
        TrayWatch->stop();
        return;
    }
    if (TrayIsThere()) {
        // A window minimised only for want of a tray goes to the tray that
        // has come.
        if (MinimizedForNoTray && isMinimized()) {
            HiddenToTray = true;
            hide();
        }
        MinimizedForNoTray = false;
        return;
    }
    if (!HiddenToTray)
        return;
    HiddenToTray = false;
    showMinimized();
    MinimizedForNoTray = true;
}

QAction* TMainForm::TrayDefault() const
{
    return RxPopupMenu1->defaultAction();
}

void TMainForm::SetTrayDefault(QAction* Item)
{
    RxPopupMenu1->setDefaultAction(Item);
}

TTrayHost TMainForm::TrayHost() const
{
    return Env.TrayOnStatusNotifierHost && Env.TrayOnStatusNotifierHost(*RxTrayIcon1)
               ? TTrayHost::StatusNotifier
               : TTrayHost::XEmbed;
}

void TMainForm::TrayActivated(QSystemTrayIcon::ActivationReason Reason)
{
    TTrayReport Kind = TTrayReport::Other;
    if (Reason == QSystemTrayIcon::Trigger)
        Kind = TTrayReport::Trigger;
    else if (Reason == QSystemTrayIcon::DoubleClick)
        Kind = TTrayReport::DoubleClick;
    else if (Reason == QSystemTrayIcon::Context)
        Kind = TTrayReport::Context;
    switch (TrayClicks.Report(TrayHost(), Kind, MonotonicMs())) {
    case TTrayAction::RunDefault:
        RunTrayDefault();
        break;
    case TTrayAction::OpenMenu:
        // The host's ContextMenu(x, y) reaches us without its point; the
        // pointer is where the user has just clicked the icon.
        RxPopupMenu1->popup(Env.CursorPos());
        break;
    case TTrayAction::None:
        break;
    }
}

void TMainForm::RunTrayDefault()
{
    if (QAction* Item = TrayDefault())
        Item->trigger();
}

// ---------------------------------------------------------------- hiding and showing

void TMainForm::HideToTray(TWindowPath Path)
{
    const TTrayDefault Next = TrayDefaultAfter(
        Path, TrayDefault() == Show1 ? TTrayDefault::Show1 : TTrayDefault::Hide1);
    SetTrayDefault(Next == TTrayDefault::Show1 ? Show1 : Hide1);
    if (SlidOut) {
        // Hidden from its slid-out place: it comes back docked at its edge.
        EdgeStrip->hide();
        SlidOut = false;
        const int S = Env.ScreenGeometry().width();
        MoveRaw(SlidLeft < 0 ? 0 : S - Width(), Top());
    }
    if (TrayIsThere()) {
        HiddenToTray = true;
        hide();
    } else {
        showMinimized();
        MinimizedForNoTray = true;
    }
}

void TMainForm::ShowFromTray()
{
    InShowFromTray = true;
    HiddenToTray = false;
    MinimizedForNoTray = false;
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    if (SlidOut) {
        Sliding = true;
        SlideWindow(false);
        Sliding = false;
        SlidOut = false;
    }
    show();
    raise();
    activateWindow();
    InShowFromTray = false;
}

void TMainForm::BringWindowBack()
{
    ShowFromTray();
}

void TMainForm::ApplicationEventsMinimize()
{
    if (TrayIsThere()) {
        HideToTray(TWindowPath::MinimizeButton);
    } else {
        SetTrayDefault(Show1);
        MinimizedForNoTray = true;
    }
}

void TMainForm::Show1Click()
{
    ShowFromTray();
    SetTrayDefault(Hide1);
    ShowAlerts();
}

void TMainForm::Hide1Click()
{
    HideToTray(TWindowPath::TrayHide);
}

void TMainForm::changeEvent(QEvent* Event)
{
    QMainWindow::changeEvent(Event);
    if (Event->type() != QEvent::WindowStateChange || InShowFromTray)
        return;
    const auto* Change = static_cast<QWindowStateChangeEvent*>(Event);
    const bool WasMinimized = Change->oldState().testFlag(Qt::WindowMinimized);
    if (isMinimized() && !WasMinimized && isVisible()) {
        QMetaObject::invokeMethod(this, &TMainForm::ApplicationEventsMinimize,
                                  Qt::QueuedConnection);
    } else if (WasMinimized && !isMinimized() && isVisible()) {
        QMetaObject::invokeMethod(this, &TMainForm::Show1Click, Qt::QueuedConnection);
    }
}
