/*
 * Keeps the window's outer size steady as frame reports arrive: RefitOuterSize compares a report
 * with the stored fit and returns the new fit together with whether the client must be resized.
 */
#include "frame_fit.h"

#include <algorithm>

QSize FrameSize(const QMargins& Frame)
{
    return QSize(Frame.left() + Frame.right(), Frame.top() + Frame.bottom());
}

TRefit RefitOuterSize(const TOuterFit& Fit, QSize Client, const std::optional<QMargins>& Reported)
{
    if (!Reported)
        return {Fit, false};
    const QSize Frame = FrameSize(*Reported);
    if (Frame == Fit.Frame)
        return {Fit, false};
    if (Client != Fit.Client)
        return {{Client, Frame}, false};
    const QSize Outer = Fit.Client + Fit.Frame;
    // E.g. a client set to 300x400 with a zero frame and then a reported frame of 10x30 becomes
    // 290x370; the result is never below 1x1.
    const QSize Fitted(std::max(Outer.width() - Frame.width(), 1),
                       std::max(Outer.height() - Frame.height(), 1));
    return {{Fitted, Frame}, Fitted != Client};
}
