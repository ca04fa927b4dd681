#pragma once
// Starting the program with the user's desktop session. On Linux desktops
// this is the freedesktop autostart entry
// $XDG_CONFIG_HOME/autostart/norvella.desktop (default ~/.config/autostart),
// whose Exec holds the running executable's full path; on Windows the value
// "Ri-Vo Vore" of the user's Run key
// (HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run).
// Applied at every start and whenever the option changes, so a program that
// has moved registers its new path.

#include <QByteArray>
#include <QString>

// What the autostart entry depends on; the tests stand in for it.
struct TAutostartEnvironment {
    // The running executable's absolute path.
    QString ExecutablePath;
    // $HOME and $XDG_CONFIG_HOME as set (an XDG value that is empty or not
    // absolute is ignored).
    QString Home;
    QString XdgConfigHome;
};

TAutostartEnvironment CurrentAutostartEnvironment();

// Registers the program (On) or removes its registration (off). False when
// that could not be done (a directory or registry key that cannot be
// written); nothing has changed then, and nothing is shown to the user.
bool ApplyAutostart(bool On, const TAutostartEnvironment& Environment);

// The autostart entry's file.
QString AutostartEntryPath(const TAutostartEnvironment& Environment);
// The entry's whole text for the given executable.
QByteArray AutostartEntryText(const QString& ExecutablePath);
// A program path as the Exec key of a desktop entry must hold it: quoted
// when it contains a reserved character (blanks among them), '%' doubled,
// and written with the escapes of a desktop-entry string.
QString DesktopExecValue(const QString& ExecutablePath);
