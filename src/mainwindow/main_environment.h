#pragma once
// What the main window takes from the desktop, gathered in one place so that
// tests can stand in for it: the clock, the screen and work area, the pointer,
// message boxes, the tray, the shell and the program's directory.

#include "datetime.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

struct TMainEnvironment {
    // The local clock.
    TClock Clock;
    // The work area of the primary screen (the screen without panels).
    std::function<QRect()> WorkArea;
    // The whole primary screen.
    std::function<QRect()> ScreenGeometry;
    // The pointer's position in screen coordinates.
    std::function<QPoint()> CursorPos;
    // Warning box with one OK button.
    std::function<void(QWidget* Parent, const QString& Caption, const QString& Text)> Warning;
    // Question with OK and Cancel; true for OK.
    std::function<bool(QWidget* Parent, const QString& Caption, const QString& Text)> Question;
    // Error box with one OK button.
    std::function<void(QWidget* Parent, const QString& Text)> Error;
    // Whether a notification area (tray) is there right now.
    std::function<bool()> TrayAvailable;
    // Open a document with the desktop's default handler.
    std::function<void(const QString& Path)> OpenDocument;
    // End the application's message loop (the shutdown then follows).
    std::function<void()> Quit;
    // The program's directory, with a trailing '/'.
    QString ProgramDir;
};

// The real desktop: QScreen, QCursor, QMessageBox, QSystemTrayIcon, xdg-open,
// the executable's directory.
TMainEnvironment DefaultEnvironment();
