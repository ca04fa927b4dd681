#pragma once
// The gauge's arithmetic: percentages, the paint rectangle, the bar, pie and
// needle geometry and the place of the percentage text. Plain functions, so
// they can be checked without a window.

#include <QPoint>

#include <string>

// A rectangle as the raster functions take it: Right and Bottom are the first
// column and row outside it.
struct TGdiRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const TGdiRect&) const = default;
};

// 0 when Whole is 0; otherwise Part * 100 / Whole truncated toward zero,
// computed in extended precision. Saturates at the limits of int.
int PercentOf(long long Part, long long Whole);

// Size * (Percent * 0.01) truncated toward zero, in extended precision.
int ScaleByPercent(int Percent, int Size);

// Nearest integer, halves to the even neighbour.
int RoundHalfEven(long double Value);

// The client rectangle, shrunk by one pixel on every side with a border.
TGdiRect GaugePaintRect(int Width, int Height, bool SingleBorder);

// The part of a horizontal or vertical bar drawn in the fore colour; empty
// when nothing is filled. Coordinates are the bitmap's.
TGdiRect HorizontalBarFill(const TGdiRect& Paint, int Percent);
TGdiRect VerticalBarFill(const TGdiRect& Paint, int Percent);

// A pie: the ellipse's bounding box and the two points whose radials bound
// the slice, taken counter-clockwise from Start to End.
struct TPieShape {
    TGdiRect Box;
    QPoint Start;
    QPoint End;
};

// The ellipse of the pie kind and, for Percent > 0, its slice.
TPieShape PieShape(const TGdiRect& Paint, bool SingleBorder, int Percent);

// The needle kind: the dial (upper half of an ellipse), its base line and,
// for Percent > 0, the needle. Lines leave out their end point.
struct TNeedleShape {
    TPieShape Dial;
    QPoint BaseFrom;
    QPoint BaseTo;
    QPoint NeedleFrom;
    QPoint NeedleTo;
};
TNeedleShape NeedleShape(const TGdiRect& Paint, bool SingleBorder, int ControlWidth, int Percent);

// Top-left corner of the percentage text: centred on the paint rectangle's
// size, not offset by its left and top.
QPoint GaugeTextOrigin(const TGdiRect& Paint, int TextWidth, int TextHeight);

// The text of the invalid-operation error of the range setters.
std::string MinValueRangeText(int MaxValue);
std::string MaxValueRangeText(int MinValue);
