#pragma once
// Facts about the desktop session the program runs in.
#include <QByteArray>

// The Qt platform to force, or an empty text to leave the choice to Qt.
// Wayland does not let a program place its own windows, so when the session
// is Wayland, X11 (XWayland) is there and the user has not chosen a platform,
// the program runs on xcb.
QByteArray ForcedPlatform(const QByteArray& QtPlatform, const QByteArray& SessionType,
                          const QByteArray& WaylandDisplay, const QByteArray& Display);

// Applies ForcedPlatform to this process's environment; call before the
// application object is created.
void PreferX11OnWayland();

// Whether a notification area (tray) is there right now.
bool TrayAvailable();
