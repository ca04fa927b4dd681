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

// Turns the tray's activation reports into "run the default item".
// Tray hosts that report double-clicks run it on the double-click only. Hosts
// that send one activation per click (StatusNotifierItem) never report a
// double-click: there, two activations within the double-click interval count
// as one double-click.
class TTrayClickFilter {
public:
    enum class TReport { Trigger, DoubleClick, Other };

    explicit TTrayClickFilter(int DoubleClickMs = 400) : Interval(DoubleClickMs) {}
    void SetInterval(int DoubleClickMs) { Interval = DoubleClickMs; }

    // One report at time NowMs (a monotonic clock); true: run the default item.
    bool Report(TReport Kind, std::int64_t NowMs);

private:
    int Interval;
    bool HostReportsDoubleClicks = false;
    bool TriggerPending = false;
    std::int64_t LastTriggerMs = 0;
    bool RanOnTriggers = false;
    std::int64_t LastRunMs = 0;
};
