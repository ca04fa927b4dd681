/*
 * Chooses the Qt platform plugin from the session's environment variables and answers questions
 * about the system tray. The environment must be changed before Qt picks its platform, which is
 * why PreferX11OnWayland writes the variable instead of returning it.
 */
#include "desktop_session.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QtGlobal>

QByteArray ForcedPlatform(const QByteArray& QtPlatform, const QByteArray& SessionType,
                          const QByteArray& WaylandDisplay, const QByteArray& Display)
{
    // Any QT_QPA_PLATFORM the user set wins, whatever its value.
    if (!QtPlatform.isEmpty())
        return {};
    // Example: XDG_SESSION_TYPE=x11 with WAYLAND_DISPLAY set still counts as Wayland; with DISPLAY
    // empty nothing is forced.
    const bool Wayland = SessionType == "wayland" || !WaylandDisplay.isEmpty();
    if (Wayland && !Display.isEmpty())
        return QByteArrayLiteral("xcb");
    return {};
}

void PreferX11OnWayland()
{
    const QByteArray Platform =
        ForcedPlatform(qgetenv("QT_QPA_PLATFORM"), qgetenv("XDG_SESSION_TYPE"),
                       qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"));
    if (!Platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", Platform);
}

bool TrayAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TrayIconOnStatusNotifierHost(const QSystemTrayIcon& Icon)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    QMenu* Menu = Icon.contextMenu();
    // An icon without a context menu gives null here and so counts as not on such a host.
    return Menu && Menu->platformMenu();
#else
    Q_UNUSED(Icon);
    return false;
#endif
}
