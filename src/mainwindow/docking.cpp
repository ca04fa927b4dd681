/*
 * Pure arithmetic for edge docking, with no state kept between calls. SnapToEdges clamps a
 * proposed position to the work area and reports docking through IsDocked. SlideSteps lists the
 * Left values of an auto-hide slide. The remaining functions bring a window back on screen, locate
 * its slid-out strip and test the pointer against its rectangle.
 */
#include "docking.h"

#include <algorithm>

TSnapResult SnapToEdges(int X, int Y, int Cx, int Cy, const QRect& WorkArea)
{
    const int Left = WorkArea.x();
    const int Top = WorkArea.y();
    const int Right = WorkArea.x() + WorkArea.width();
    const int Bottom = WorkArea.y() + WorkArea.height();
    // The left and top snaps go to 0, not to the work area's left and top.
    if (Y < Top + SnapThreshold)
        Y = 0;
    if (X < Left + SnapThreshold)
        X = 0;
    // The right and bottom tests run after the left and top ones, so a window wider than the work
    // area ends at Right - Cx, which may be negative.
    if (X + Cx > Right - SnapThreshold)
        X = Right - Cx;
    if (Y + Cy > Bottom - SnapThreshold)
        Y = Bottom - Cy;
    // Docked is judged on the snapped X. E.g. with the work area's right at 1920, Cx 300 and a
    // proposed X of 1615, 1915 > 1909 makes X 1620, and 1620 + 300 == 1920 gives true.
    return {X, Y, IsDocked(X, Cx, Right)};
}

bool IsDocked(int Left, int Width, int RightEdge)
{
    return Left == 0 || Left + Width == RightEdge;
}

std::vector<int> SlideSteps(bool Hide, int Left, int Width, int ScreenWidth)
{
    std::vector<int> Steps;
    if (Hide) {
        if (Left == 0) {
            if (Width < SlideStrip)
                return Steps;
            // Hiding off the left edge runs Left from 0 down to SlideStrip - Width, leaving 4
            // pixels on screen: width 100 gives 97 steps, ending at -96.
            for (int L = 0; L >= SlideStrip - Width; --L)
                Steps.push_back(L);
        } else {
            // A window whose Left already lies within the last 4 pixels of the screen has no
            // slide.
            if (Left > ScreenWidth - SlideStrip)
                return Steps;
            for (int L = Left; L <= ScreenWidth - SlideStrip; ++L)
                Steps.push_back(L);
        }
    } else {
        // Showing steps a window that is off the left edge back to 0, and one that is off the
        // right edge left to ScreenWidth - Width; a window already fully inside gives no steps.
        if (Left < 0) {
            for (int L = Left; L <= 0; ++L)
                Steps.push_back(L);
        } else {
            if (Left < ScreenWidth - Width)
                return Steps;
            for (int L = Left; L >= ScreenWidth - Width; --L)
                Steps.push_back(L);
        }
    }
    return Steps;
}

int FullyOnScreenLeft(int Left, int Width, int ScreenWidth)
{
    if (Left < 0)
        Left = 0;
    if (Left + Width > ScreenWidth)
        Left = ScreenWidth - Width;
    return Left;
}

QRect SlidOutStrip(int Left, int Top, int Width, int Height, int ScreenWidth)
{
    const int From = std::max(Left, 0);
    const int To = std::min(Left + Width, ScreenWidth);
    // The strip is clipped to the screen's horizontal span, and a window wholly off screen gets
    // width 0 rather than a negative width.
    return QRect(From, Top, std::max(To - From, 0), Height);
}

bool PointerOutside(const QPoint& P, int Left, int Top, int Width, int Height)
{
    const bool Inside = Left <= P.x() && P.x() <= Left + Width && Top <= P.y()
                        && P.y() <= Top + Height;
    return !Inside;
}

bool PointerEntered(const QPoint& P, int Left, int Top, int Width, int Height)
{
    // Either span suffices, so a pointer level with the window anywhere across the screen counts
    // as entered.
    return (Left < P.x() && P.x() < Left + Width) || (Top < P.y() && P.y() < Top + Height);
}
