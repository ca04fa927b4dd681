// The program entry: one application, one main window, the message loop.
#include "app_icon.h"
#include "desktop_notifications.h"
#include "desktop_session.h"
#include "main_environment.h"
#include "program_files.h"
#include "reminder.h"
#include "single_instance.h"
#include "termination_signals.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSessionManager>

#include <clocale>
#include <utility>

int main(int argc, char** argv)
{
    // Wayland does not let a program place its windows; docking needs X11.
    PreferX11OnWayland();
    QApplication Application(argc, argv);
    Application.setApplicationName(QStringLiteral("Quorvane Norvella"));
    Application.setDesktopFileName(QStringLiteral("norvella"));
    Application.setWindowIcon(NorvellaIcon());
    // Hiding to the tray or closing a message box while the window is hidden
    // must not end the program; closing the main window does.
    Application.setQuitOnLastWindowClosed(false);
    std::setlocale(LC_TIME, "");

    // Beside the program, or in the user's directories when it is installed.
    const TProgramFiles Files = LocateProgramFiles(CurrentProgramEnvironment());
    QString Problem;
    if (!CreateProgramDirectories(Files, Problem)) {
        QMessageBox::critical(nullptr, Application.applicationName(),
                              Problem + QStringLiteral("\n\nNorvella keeps your tasks and its "
                                                       "settings there, and cannot start "
                                                       "without it."));
        return 1;
    }

    // One program per task file, so two never write the same Events.dat.
    TSingleInstance Instance(Files.LockFile);
    const TSingleInstance::TRole Role = Instance.Start();
    if (Role == TSingleInstance::TRole::Secondary)
        return 0;
    if (Role == TSingleInstance::TRole::Busy) {
        QMessageBox::critical(
            nullptr, Application.applicationName(),
            QStringLiteral("Norvella is already running with the tasks in \"%1\", but it does "
                           "not answer.\n\nEnd that program first, then start Norvella again.")
                .arg(QDir::toNativeSeparators(QFileInfo(Files.LockFile).absolutePath())));
        return 1;
    }
    TTerminationSignals Signals;

    // Notices of reminders that wait while the window is hidden; a click on
    // one brings the window back with its boxes.
    TDesktopNotifications Notices(Application.applicationName(), Application.desktopFileName());
    TMainEnvironment Environment = DefaultEnvironment(Files);
    Environment.Notify = [&Notices](const QString& Summary, const QString& Body) {
        Notices.Notify(Summary, Body);
    };
    Environment.WithdrawNotices = [&Notices] { Notices.CloseAll(); };

    TMainForm MainForm(std::move(Environment));
    QObject::connect(&Notices, &TDesktopNotifications::Activated, &MainForm,
                     &TMainForm::Show1Click);
    QObject::connect(&Instance, &TSingleInstance::RaiseRequested, &MainForm,
                     &TMainForm::Show1Click);
    QObject::connect(&Signals, &TTerminationSignals::Received, &MainForm,
                     &TMainForm::TerminationRequested);
    // The session is about to end: save. A failure may be shown in a box only
    // when the session manager lets the program interact with the user. The
    // session manager's last word then comes as the application's quit, which
    // the main window takes as the end of the program.
    QObject::connect(&Application, &QGuiApplication::commitDataRequest, &MainForm,
                     [&MainForm](QSessionManager& Manager) {
                         bool Granted = false;
                         MainForm.WMQueryEndSession([&Manager, &Granted] {
                             Granted = Manager.allowsErrorInteraction();
                             return Granted;
                         });
                         if (Granted)
                             Manager.release();
                     });
    MainForm.ShowAtStart();
    return Application.exec();
}
