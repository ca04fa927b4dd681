#pragma once
// Edge docking arithmetic of the main window: snapping to the work area's
// edges and the pixel steps of the auto-hide slide. Rectangles are the
// window's outer rectangle; a work area's right edge is Left + Width.

#include <QPoint>
#include <QRect>

#include <vector>

// Distance under which a window edge snaps to the work area's edge.
inline constexpr int SnapThreshold = 11;
// Width of the strip a slid-out window leaves at the screen edge.
inline constexpr int SlideStrip = 4;

struct TSnapResult {
    int X = 0;
    int Y = 0;
    bool Docked = false;
};

// Snaps a proposed position (X, Y) of a window of size Cx x Cy to the work
// area: the top and left edges snap to 0, the right and bottom edges to the
// work area's right and bottom. Docked: the window then touches x = 0 or the
// work area's right edge.
TSnapResult SnapToEdges(int X, int Y, int Cx, int Cy, const QRect& WorkArea);

// A window touches the left edge (0) or the given right edge.
bool IsDocked(int Left, int Width, int RightEdge);

// The successive Left values of a slide (the first is the current Left).
// Hide: off the left edge when Left is 0, else off the right edge; show: back
// on screen. ScreenWidth is the whole screen's width. Empty: no slide.
std::vector<int> SlideSteps(bool Hide, int Left, int Width, int ScreenWidth);

// The Left of a window brought fully on screen when AutoHide is turned off
// (also from its slid-out place): off the left edge it goes to 0, past the
// screen's right edge it goes to ScreenWidth - Width.
int FullyOnScreenLeft(int Left, int Width, int ScreenWidth);

// Where the 4-pixel strip of a slid-out window lies on the screen.
QRect SlidOutStrip(int Left, int Top, int Width, int Height, int ScreenWidth);

// The pointer tests of auto-hide: leaving counts only outside the window's
// rectangle, edges included; entering needs the pointer strictly within the
// window's horizontal or vertical span.
bool PointerOutside(const QPoint& P, int Left, int Top, int Width, int Height);
bool PointerEntered(const QPoint& P, int Left, int Top, int Width, int Height);
