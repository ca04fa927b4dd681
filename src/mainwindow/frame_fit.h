#pragma once
// The window's outer size (frame included) under window managers that report
// their frame late, change it, or never report it.

#include <QMargins>
#include <QSize>

#include <optional>

// The client size the program set and the size the frame added then (its
// width and height together): the outer size the window keeps.
struct TOuterFit {
    QSize Client{0, 0};
    QSize Frame{0, 0};
};

struct TRefit {
    TOuterFit Fit;
    // The client must be resized to Fit.Client.
    bool Resize = false;
};

// The frame's added width and height.
QSize FrameSize(const QMargins& Frame);

// What a report of the window manager's frame does to the client size: with a
// frame of another size, a client still as the program set it gets the size
// that keeps the outer size; a client the user or the window manager has
// resized meanwhile keeps its size. No report (not yet, or never) changes
// nothing: the client size is the best guess of the outer size then.
TRefit RefitOuterSize(const TOuterFit& Fit, QSize Client, const std::optional<QMargins>& Reported);
