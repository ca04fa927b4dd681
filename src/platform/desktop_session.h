#pragma once
// Facts about the desktop session the program runs in.
#include <QByteArray>

class QSystemTrayIcon;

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

// Whether the icon sits in a StatusNotifierItem host on the desktop bus (KDE
// Plasma, LXQt, GNOME with its AppIndicator extension) rather than in a tray
// that embeds its window (XEmbed). Qt chooses once, when the first icon is
// made, and on such a host exports the icon's menu, which is what gives the
// menu its platform counterpart. Known once the icon is shown.
bool TrayIconOnStatusNotifierHost(const QSystemTrayIcon& Icon);
