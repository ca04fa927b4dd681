// The reminder timer and the alert boxes.
#include "reminder.h"

#include "alerts_logic.h"
#include "clock_bar.h"
#include "listview_state.h"
#include "waiting_logic.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>

namespace {

// Starts the timer again however the tick ends, unless the program has
// begun to end meanwhile (a tray Exit or a signal while a box was open): just
// after the next whole second, or after a pending deadline before it.
class TRestartTimer {
public:
    explicit TRestartTimer(TMainForm* Form) : Form(Form) {}
    ~TRestartTimer()
    {
        if (Form && !Form->ShutdownStarted())
            Form->Timer1->start(Form->NextTickDelay());
    }
    TRestartTimer(const TRestartTimer&) = delete;
    TRestartTimer& operator=(const TRestartTimer&) = delete;

private:
    QPointer<TMainForm> Form;
};

// Marks the alert boxes as showing for as long as it lives (and as long as
// the window does). However the showing ends, the alerts whose boxes the user
// has closed are no longer pending; the others wait on.
class TShowingAlerts {
public:
    explicit TShowingAlerts(TMainForm* Form) : Form(Form)
    {
        Form->ListViewState().ShowingAlerts = true;
        Form->AlertsShown = 0;
    }
    ~TShowingAlerts()
    {
        if (!Form)
            return;
        Form->ListViewState().ShowingAlerts = false;
        auto& Pending = Form->PendingAlerts;
        const std::size_t Shown = std::min(std::exchange(Form->AlertsShown, 0), Pending.size());
        Pending.erase(Pending.begin(), Pending.begin() + static_cast<std::ptrdiff_t>(Shown));
    }
    TShowingAlerts(const TShowingAlerts&) = delete;
    TShowingAlerts& operator=(const TShowingAlerts&) = delete;

private:
    QPointer<TMainForm> Form;
};

// With NORVELLA_LOG_ALERTS set, each box's text also goes to stderr, the
// carriage return written as "\r" (used by the end-to-end tests).
void LogAlert(const std::string& Text)
{
    if (!qEnvironmentVariableIsSet("NORVELLA_LOG_ALERTS"))
        return;
    std::string Line;
    for (const char C : Text)
        Line += C == '\r' ? std::string("\\r") : std::string(1, C);
    std::fprintf(stderr, "norvella: alert: %s\n", Line.c_str());
    std::fflush(stderr);
}

TAlertWindowState AlertWindowState(TWindowState State)
{
    switch (State) {
    case TWindowState::wsNormal:
        return TAlertWindowState::Normal;
    case TWindowState::wsMinimized:
        return TAlertWindowState::Minimized;
    case TWindowState::wsMaximized:
        break;
    }
    return TAlertWindowState::Maximized;
}

}  // namespace

void TMainForm::Timer1Timer()
{
    Timer1->stop();
    if (ShuttingDown)
        return;
    // The program runs on after a close or a session end that did not end
    // it: the next shutdown reports afresh.
    ReportedUnsaved.reset();
    // The tray watch sleeps while there is nothing to watch (CheckTray).
    if ((!TrayShown || HiddenToTray || MinimizedForNoTray) && !Destroyed && !TrayWatch->isActive())
        TrayWatch->start();
    const TRestartTimer Restart(this);
    const QPointer<TMainForm> Self(this);
    // Runs one step of the tick; an error is reported and the tick goes on,
    // so that alerts the walk has already taken from their tasks are shown.
    const auto Step = [this](auto&& Action) {
        try {
            Action();
        } catch (const std::exception& Error) {
            ReportTickError(Error.what());
        } catch (...) {
            ReportTickError("unknown error");
        }
    };
    Step([this] { BuildTaskList(); });
    // The clock bar shows the second the rows were worked out for.
    Step([this] { RxClock1->Check(); });
    // Alerts taken earlier and not queued (a session end's save took them)
    // come first.
    std::vector<TAlertItem> Taken = std::exchange(TakenNotQueued, {});
    Step([this, &Taken] {
        if (Events)
            Events->TakeAlerts(Taken);
    });
    if (!RestoredAlerts.empty()) {
        // A run that ended without saving its tasks raises again the alerts
        // it kept waiting: they are queued already.
        DropKnownAlerts(Taken, RestoredAlerts);
        RestoredAlerts.clear();
    }
    if (OfferRestored) {
        OfferRestored = false;
        Step([this] { OfferPendingAlerts(); });
        if (!Self || ShuttingDown)
            return;
    }
    // Kept beside the task file before any box shows; each is kept until
    // the user closes its box.
    TakenNotQueued = Taken;
    if (!Taken.empty())
        Step([this] { WaitingChanged(); });
    for (const TAlertItem& Alert : Taken) {
        TakenNotQueued.erase(TakenNotQueued.begin());
        Step([this, &Alert] { QueueAlert(Alert.ShortText, Alert.LongText, Alert.Deadline); });
        if (!Self || ShuttingDown)
            return;   // the window went, or the program is ending
    }
}

void TMainForm::ReportTickError(const std::string& What)
{
    // The tick runs every second: tell the user once, not every second.
    TListViewState& LV = ListViewState();
    if (LV.TickErrorReported)
        return;
    LV.TickErrorReported = true;
    if (Env.Error)
        Env.Error(this, QString::fromStdString("The task list could not be refreshed: " + What));
}

bool TMainForm::ShowAlertsIfAllowed()
{
    switch (AlertActionFor(AlertWindowState(FormState()), Settings.ShowOnEventIfMinimized)) {
    case TAlertAction::RestoreAndShow:
        BringWindowBack();
        ShowAlerts();
        return true;
    case TAlertAction::ShowNow:
        ShowAlerts();
        return true;
    case TAlertAction::Wait:
        break;
    }
    return false;
}

void TMainForm::QueueAlert(const std::string& ShortText, const std::string& LongText,
                           TDateTime Deadline)
{
    const bool Added = AddPendingAlert(PendingAlerts, ShortText, LongText, Deadline);
    WaitingChanged();
    // While the window stays hidden, the user learns of it by a notice.
    if (!ShowAlertsIfAllowed() && Added)
        PostNotice(PendingAlerts.back());
}

void TMainForm::OfferPendingAlerts()
{
    if (PendingAlerts.empty())
        return;
    if (ShowAlertsIfAllowed())
        return;
    for (const TAlertItem& Alert : PendingAlerts)
        PostNotice(Alert);
}

void TMainForm::ShowAlerts()
{
    // A tick or the tray's "Show" may come while the boxes are open; the
    // alerts they add are shown by the loop below, each once. Once the
    // program is ending, no box opens any more.
    if (ListViewState().ShowingAlerts || ShuttingDown)
        return;
    {
        const TShowingAlerts Showing(this);
        const QPointer<TMainForm> Self(this);
        for (std::size_t i = 0; i < PendingAlerts.size(); ++i) {
            const TAlertItem Alert = PendingAlerts[i];
            LogAlert(AlertMessageText(Alert));
            QString Text = QString::fromStdString(AlertMessageText(Alert));
            // The box breaks its lines at line feeds.
            Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            if (Env.Warning)
                Env.Warning(this, QStringLiteral("Warning"), Text);
            if (!Self)
                return;   // the window went while the box was open
            // This box has been seen; when the program was ended from the
            // tray or by a signal meanwhile, the boxes not yet shown wait for
            // the next start.
            AlertsShown = i + 1;
            if (ShuttingDown)
                break;
            WaitingChanged();
        }
    }
    WaitingChanged();
    // Once the program is ending, the list stays as its shutdown saved it.
    if (!Events || ShuttingDown)
        return;
    Events->Sort(!Events->IsAscending());
    ClearTaskList();
    BuildTaskList();
}
