#pragma once
// The tray icon's default item and how clicks on the icon reach it.

#include <cstdint>

// The paths that change which tray menu item is the default.
enum class TWindowPath {
    MinimizeButton,   // the window's minimise button
    TrayHide,         // tray menu "Hide"
    EscKey,           // Esc in the window
    BlockedClose,     // close box with CloseOnlyFromTaskBar
    MinimizeOnLoad,   // start hidden
    TrayShow,         // tray menu "Show", restore, tray double-click on "Show"
    AlertRestore,     // an alert brings the window back
};

enum class TTrayDefault { Show1, Hide1 };

// The default item after a path; Current when the path leaves it alone.
TTrayDefault TrayDefaultAfter(TWindowPath Path, TTrayDefault Current);

// The kind of notification area the icon sits in.
enum class TTrayHost {
    // An X11 tray that embeds the icon's window (XEmbed): the icon sees the
    // mouse itself, reports every press and the double-click, and opens its
    // menu on a right click by itself.
    XEmbed,
    // A StatusNotifierItem host on the desktop bus (KDE Plasma, LXQt, GNOME
    // with its AppIndicator extension): one Activate per click, never a
    // double-click; a host that does not show the exported menu itself asks
    // for the icon's menu with ContextMenu.
    StatusNotifier,
};

// What the tray icon reports: a click (an XEmbed press, a StatusNotifier
// Activate), a double-click, a request for the menu, anything else.
enum class TTrayReport { Trigger, DoubleClick, Context, Other };

enum class TTrayAction { None, RunDefault, OpenMenu };

// Turns the tray's reports into what the main window does.
// XEmbed: the double-click runs the default item and a single click does
// nothing (a double-click reports its presses as well); the icon has opened
// its menu itself. StatusNotifier: a click runs the default item; the second
// click of a double-click (within the double-click interval of the click that
// ran it) does nothing, so that it does not undo the first; a request for the
// menu opens it.
class TTrayClickFilter {
public:
    explicit TTrayClickFilter(int DoubleClickMs = 400) : Interval(DoubleClickMs) {}
    void SetInterval(int DoubleClickMs) { Interval = DoubleClickMs; }

    // One report at time NowMs (a monotonic clock).
    TTrayAction Report(TTrayHost Host, TTrayReport Kind, std::int64_t NowMs);

private:
    int Interval;
    // A StatusNotifier click ran the default item at RunMs, and the next
    // click within the interval belongs to it.
    bool PairOpen = false;
    std::int64_t RunMs = 0;
};
