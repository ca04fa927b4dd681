#pragma once
// The frame the window manager draws around a top-level window, as it reports
// it. Window managers differ here: some report their frame only a while after
// the window was mapped, some change it (another theme, another window
// manager), some never report it (the XWayland window manager of Weston, a
// session without a window manager).

#include <QMargins>

#include <functional>
#include <optional>

class QWidget;

// The frame around Window as the window manager reports it; empty while it
// reports none. On X11 this is the window's _NET_FRAME_EXTENTS. What Qt guesses
// from the window tree when that property is missing counts a compositor's
// shadows as frame, so it is not used. Elsewhere (Windows, a Wayland platform,
// the offscreen platform) Qt's frame margins are the report.
std::optional<QMargins> ReportedFrame(QWidget& Window);

// Calls Changed whenever the window manager reports a new frame for Window
// (X11: _NET_FRAME_EXTENTS set, changed or removed), however long after the
// window was shown. Ends with Window. Does nothing where frames are not
// reported late (not X11).
void WatchReportedFrame(QWidget& Window, std::function<void()> Changed);
