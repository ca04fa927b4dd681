// The reminders that wait for the window: kept in a file beside the task file
// across restarts, told by desktop notices and by the tray icon's look and
// hint while they wait. And when the reminder timer ticks next.
#include "reminder.h"

#include "alerts_logic.h"
#include "app_icon.h"
#include "listview_state.h"
#include "tick_schedule.h"
#include "waiting_alerts.h"
#include "waiting_logic.h"

#include <exception>
#include <limits>

std::vector<TAlertItem> TMainForm::WaitingAlerts() const
{
    return WaitingAlertsList(PendingAlerts, AlertsShown, TakenNotQueued);
}

void TMainForm::RestoreWaitingAlerts()
{
    RestoredAlerts.clear();
    try {
        WaitingFile = std::make_unique<TWaitingAlerts>(Events->GetFileName());
        // In deadline order; a damaged or foreign file has been kept aside.
        RestoredAlerts = WaitingFile->Load();
        if (!WaitingFile->ProblemText().empty())
            StartNotes << QString::fromStdString(WaitingFile->ProblemText());
    } catch (const std::exception& Error) {
        StartNotes << QStringLiteral("The reminders that waited could not be read: %1")
                          .arg(QString::fromUtf8(Error.what()));
    }
    for (const TAlertItem& Alert : RestoredAlerts)
        AddPendingAlert(PendingAlerts, Alert.ShortText, Alert.LongText, Alert.Deadline);
    OfferRestored = !PendingAlerts.empty();
    WaitingChanged();
}

void TMainForm::WaitingChanged()
{
    const std::vector<TAlertItem> Waiting = WaitingAlerts();
    if (WaitingFile) {
        try {
            // Writes only when the list differs from what the file holds.
            WaitingFile->Store(Waiting);
        } catch (const std::exception& Error) {
            ReportWaitingError(Error.what());
        }
    }
    if (Waiting.size() == WaitingShown)
        return;
    const bool WasWaiting = WaitingShown > 0;
    WaitingShown = Waiting.size();
    if (RxTrayIcon1 && WasWaiting != (WaitingShown > 0))
        RxTrayIcon1->setIcon(WaitingShown > 0 ? NorvellaWaitingIcon() : windowIcon());
    ShowTrayHint();
    // The boxes have been shown: their notices have done their job.
    if (WaitingShown == 0 && Env.WithdrawNotices)
        Env.WithdrawNotices();
}

void TMainForm::ShowTrayHint()
{
    if (!RxTrayIcon1)
        return;
    const std::string& Hint = ListViewState().TrayHint;
    RxTrayIcon1->setToolTip(QString::fromStdString(
        WaitingTrayHint(Hint.empty() ? std::string("Norvella") : Hint, WaitingShown)));
}

void TMainForm::ReportWaitingError(const std::string& What)
{
    // Tried again at every change; told once. A shutdown tells for itself.
    if (WaitingErrorReported || ShuttingDown || !Env.Error)
        return;
    WaitingErrorReported = true;
    Env.Error(this, QStringLiteral("The reminders that wait could not be kept for the next "
                                   "start: %1\n\nThey are shown as usual while Norvella runs.")
                        .arg(QString::fromUtf8(What.c_str())));
}

void TMainForm::PostNotice(const TAlertItem& Alert)
{
    if (!Env.Notify)
        return;
    const TAlertNotice Notice = AlertNoticeFor(Alert);
    Env.Notify(QString::fromStdString(Notice.Summary), QString::fromStdString(Notice.Body));
}

QString TMainForm::KeepWaitingForShutdown()
{
    if (!Events || !WaitingFile)
        return {};
    // Raised by a pass that no tick has taken: the close's own pass, or the
    // first pass when the program ends before its first tick.
    std::vector<TAlertItem> Raised;
    Events->TakeAlerts(Raised);
    if (!RestoredAlerts.empty())
        DropKnownAlerts(Raised, RestoredAlerts);
    TakenNotQueued.insert(TakenNotQueued.end(), Raised.begin(), Raised.end());
    const std::vector<TAlertItem> Waiting = WaitingAlerts();
    try {
        WaitingFile->Store(Waiting);
        return {};
    } catch (const std::exception& Error) {
        // They would be lost: name them, once.
        if (Waiting.empty() || WaitingLossReported)
            return {};
        WaitingLossReported = true;
        QString Text = QStringLiteral("The reminders that wait could not be kept for the next "
                                      "start: %1\n\nThey were:")
                           .arg(QString::fromUtf8(Error.what()));
        for (const TAlertItem& Alert : Waiting)
            Text += QStringLiteral("\n") + QString::fromStdString(AlertMessageText(Alert))
                                               .replace(QLatin1Char('\r'), QLatin1Char(' '));
        return Text;
    }
}

int TMainForm::NextTickDelay()
{
    try {
        const TDateTime Now = Env.Clock();
        return TickDelayMs(Now, Events ? NextAlertDeadline(Events->GetItems(), Now)
                                       : std::numeric_limits<double>::quiet_NaN());
    } catch (...) {
        // The clock failed (the tick reports it): try again in a second.
        return 1000;
    }
}
