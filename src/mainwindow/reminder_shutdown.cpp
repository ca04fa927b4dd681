// Closing the window and ending the program: the closing rules, the tray's
// Exit, termination signals, the end of the desktop session, and the saves of
// the shutdown with their reports.
#include "reminder.h"

#include "edge_strip.h"
#include "shutdown_rescue.h"

#include <QCloseEvent>
#include <QTimer>

#include <exception>
#include <utility>

void TMainForm::SaveTasksReporting()
{
    if (!Events)
        return;
    try {
        Events->Save();
    } catch (const std::exception& Error) {
        Env.Error(this, QString::fromUtf8(Error.what()));
        throw;
    }
}

QString TMainForm::SaveForShutdown()
{
    // First the reminders that wait: the save below stores their tasks with
    // the alerts cleared.
    const QString WaitingFailure = KeepWaitingForShutdown();
    const auto Report = [&WaitingFailure](const QString& TasksFailure) {
        if (WaitingFailure.isEmpty() || TasksFailure.isEmpty())
            return WaitingFailure + TasksFailure;
        return WaitingFailure + QStringLiteral("\n\n") + TasksFailure;
    };
    if (!Events || Events->MatchesLastSave())
        return Report({});
    std::string Image = SerializeTaskFile(Events->GetItems());
    if (ReportedUnsaved == Image)
        return Report({});
    try {
        Events->Save();
        ReportedUnsaved.reset();
        return Report({});
    } catch (const std::exception& Error) {
        // Nothing may be lost: the tasks go to a rescue file, and the user
        // learns where.
        const TRescueResult Kept = WriteRescueFile(Events->GetItems(), Events->GetFileName(),
                                                   Env.RescueDir.toStdString());
        ReportedUnsaved = std::move(Image);
        return Report(QString::fromStdString(ShutdownSaveFailedText(Error.what(), Kept)));
    }
}

void TMainForm::ReportShutdownFailure(const QString& Text, TReportTo ReportTo)
{
    if (Text.isEmpty())
        return;
    if (ReportTo == TReportTo::StandardError) {
        if (Env.Log)
            Env.Log(Text);
    } else if (Env.Error) {
        Env.Error(this, Text);
    }
}

void TMainForm::EndProgram(TReportTo ReportTo)
{
    if (ShuttingDown) {
        // Asked again while the first request reports: end now.
        Env.Quit();
        return;
    }
    ShuttingDown = true;
    ShutdownReportTo = ReportTo;
    Timer1->stop();
    ReportShutdownFailure(SaveForShutdown(), ReportTo);
    Env.Quit();
}

void TMainForm::FormCloseQuery(bool& CanClose)
{
    try {
        SaveTasksReporting();
    } catch (const std::exception&) {
        // Closing now would lose what could not be saved: stay open. The
        // exit asked for is off too, so the close box hides again later.
        CanClose = false;
        ExitRequested = false;
        return;
    }
    ClearTaskList();
    BuildTaskList();
    switch (CloseDecision(FormState(), Settings.CloseOnlyFromTaskBar, ExitRequested,
                          Settings.AskBeforeExitFromProgram)) {
    case TCloseOutcome::HideToTray:
        CanClose = false;
        HideToTray(TWindowPath::BlockedClose);
        break;
    case TCloseOutcome::Close:
        CanClose = true;
        break;
    case TCloseOutcome::Ask:
        // Ended meanwhile (the tray's Exit, a signal): the list stays as the
        // shutdown saved it.
        if (Env.Question(this, Texts.CaptionClose, Texts.TextClose) || ShuttingDown) {
            CanClose = true;
        } else {
            CanClose = false;
            ExitRequested = false;
            ClearTaskList();
            BuildTaskList();
        }
        break;
    }
}

void TMainForm::FormClose()
{
    // The close goes ahead: from here on the shutdown is certain.
    ShuttingDown = true;
    Timer1->stop();
    EdgeStrip->hide();
    Env.Quit();
}

void TMainForm::Exit1Click()
{
    DragBlocked = false;
    ExitRequested = true;
    close();
}

void TMainForm::Exit2Click()
{
    EndProgram(TReportTo::User);
}

bool TMainForm::WMQueryEndSession(const std::function<bool()>& BoxAllowed)
{
    // A failure is reported; the session still may end.
    const QString Failure = SaveForShutdown();
    if (!Failure.isEmpty())
        ReportShutdownFailure(Failure, !BoxAllowed || BoxAllowed() ? TReportTo::User
                                                                    : TReportTo::StandardError);
    return true;
}

void TMainForm::TerminationRequested()
{
    EndProgram(TReportTo::StandardError);
}

void TMainForm::QuitRequested()
{
    EndProgram(TReportTo::StandardError);
}

void TMainForm::FormDestroy()
{
    if (Destroyed)
        return;
    Destroyed = true;
    ShuttingDown = true;
    Timer1->stop();
    if (Events) {
        // Written once for this shutdown already, unless the list changed
        // since (a pass or the exit question in between). A failure already
        // reported is not reported twice; the task list's own save at its
        // release stays the last safety net.
        ReportShutdownFailure(SaveForShutdown(), ShutdownReportTo);
        Events.reset();
    }
    PendingAlerts.clear();
    WriteSettingsFile();
    TrayWatch->stop();
    SnapTimer->stop();
    EdgeStrip->hide();
    RxTrayIcon1->hide();
}

void TMainForm::closeEvent(QCloseEvent* Event)
{
    if (ShuttingDown) {
        Event->accept();
        return;
    }
    bool CanClose = true;
    FormCloseQuery(CanClose);
    if (!CanClose) {
        Event->ignore();
        return;
    }
    FormClose();
    Event->accept();
}
