#pragma once
// What the main window takes from the desktop, gathered in one place so that
// tests can stand in for it: the clock, the screen and work area, the pointer,
// message boxes and dialogs, standard error, the tray, the shell, the end of
// the program, the window manager's frame, the desktop's autostart, where the
// program's files live, the user's data directory and what the About box
// shows.

#include "About.h"
#include "datetime.h"
#include "program_files.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QFont;
class QSystemTrayIcon;
class QWidget;

struct TMainEnvironment {
    // The local clock.
    TClock Clock;
    // The work area of the primary screen (the screen without panels).
    std::function<QRect()> WorkArea;
    // The work areas of all screens.
    std::function<std::vector<QRect>()> WorkAreas;
    // The whole primary screen.
    std::function<QRect()> ScreenGeometry;
    // The pointer's position in screen coordinates.
    std::function<QPoint()> CursorPos;
    // Message boxes are modal to Parent's window only (the main window), so
    // that the tray icon and its menu keep working while one is open.
    // Warning box with one OK button.
    std::function<void(QWidget* Parent, const QString& Caption, const QString& Text)> Warning;
    // Question with OK and Cancel; true for OK.
    std::function<bool(QWidget* Parent, const QString& Caption, const QString& Text)> Question;
    // Error box with one OK button.
    std::function<void(QWidget* Parent, const QString& Text)> Error;
    // Question with Yes and No and no icon; true for Yes.
    std::function<bool(QWidget* Parent, const QString& Caption, const QString& Text)> YesNo;
    // The font dialog, starting from Font; true, and Font the one chosen,
    // when the user confirms.
    std::function<bool(QWidget* Parent, QFont& Font)> ChooseFont;
    // Shows a dialog modally and returns its result (QDialog::Accepted for
    // OK). Tests answer the dialog through it without a modal loop.
    TDialogRunner RunDialog;
    // A report on standard error, for what no user waits for (a termination
    // signal must not wait for a click).
    std::function<void(const QString& Text)> Log;
    // Whether a notification area (tray) is there right now.
    std::function<bool()> TrayAvailable;
    // Whether the tray icon sits in a StatusNotifierItem host (one Activate
    // per click, the menu asked for by the host) rather than an XEmbed tray.
    std::function<bool(const QSystemTrayIcon& Icon)> TrayOnStatusNotifierHost;
    // The frame the window manager reports around Window; empty while it
    // reports none (not yet, or never).
    std::function<std::optional<QMargins>(QWidget& Window)> ReportedFrame;
    // Calls Changed whenever that report changes, also long after the window
    // was shown.
    std::function<void(QWidget& Window, std::function<void()> Changed)> WatchReportedFrame;
    // Open a document with the desktop's default handler.
    std::function<void(const QString& Path)> OpenDocument;
    // A desktop notice (title, plain-text body) of a reminder that waits
    // while the window is hidden; its default action is to be connected to
    // the tray's "Show". None when empty.
    std::function<void(const QString& Summary, const QString& Body)> Notify;
    // Withdraws the notices once no reminder waits.
    std::function<void()> WithdrawNotices;
    // End the application's message loops at once, also from inside a
    // message box, without asking the windows to close (the shutdown then
    // follows).
    std::function<void()> Quit;
    // Registers the program to start with the desktop session (On) or
    // removes the registration. A failure changes nothing and shows nothing.
    std::function<void(bool On)> ApplyAutostart;
    // Where the tasks, the settings, the language file, the help page and the
    // lock live.
    TProgramFiles Files;
    // The user's data directory for Norvella, with a trailing '/': where the
    // tasks go when neither the task file nor a file beside it can take them.
    QString RescueDir;
    // The About box: the executable whose file version it shows (in tests
    // the running executable is the test program), the page its name links
    // to, how it opens a link and where it centres itself.
    TAboutSetup About;
};

// The real desktop: QScreen, QCursor, QMessageBox, QDialog::exec, standard
// error, QSystemTrayIcon, the window manager (window_frame.h), xdg-open, the
// desktop's autostart entry, the files where Files says, the XDG data
// directory, the About box of this executable with the help page (Files) as
// its product page (no desktop notices: the program entry adds them). With
// NORVELLA_LOG_BOXES set, the caption and text of every box also go to
// standard error (used by the end-to-end tests).
TMainEnvironment DefaultEnvironment(const TProgramFiles& Files);
