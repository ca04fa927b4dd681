/*
 * Turns the gauge's values into pixel geometry. PercentOf gives the whole percentage,
 * ScaleByPercent turns it into a length, and the shape functions build bar rectangles and pie and
 * needle points from GaugePaintRect's rectangle. Every conversion to int saturates.
 */
#include "GaugeMath.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;

// NaN gives 0, and anything at or beyond an int limit gives that limit, because converting such a
// value directly is undefined.
int SaturateToInt(long double Value)
{
    if (std::isnan(Value))
        return 0;
    if (Value >= static_cast<long double>(INT_MAX))
        return INT_MAX;
    if (Value <= static_cast<long double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(Value);
}

std::string RangeText(long long Low, long long High)
{
    char Buffer[96];
    std::snprintf(Buffer, sizeof Buffer, "Value must be between %lld and %lld", Low, High);
    return Buffer;
}

} // namespace

// For example, 1 of 3 gives 33.33, truncated to 33, and -1 of 3 gives -33, since truncation goes
// toward zero.
int PercentOf(long long Part, long long Whole)
{
    if (Whole == 0)
        return 0;
    const long double Ratio =
        static_cast<long double>(Part) * 100.0L / static_cast<long double>(Whole);
    return SaturateToInt(std::trunc(Ratio));
}

// Percent is scaled by 0.01 first, so 50 percent of 99 gives 49.5, which truncates to 49.
int ScaleByPercent(int Percent, int Size)
{
    const long double Scaled =
        static_cast<long double>(Size) * (static_cast<long double>(Percent) * 0.01L);
    return SaturateToInt(std::trunc(Scaled));
}

int RoundHalfEven(long double Value)
{
    // nearbyint follows the current rounding mode, which is round to nearest
    // with ties to even unless someone changed it.
    return SaturateToInt(std::nearbyint(Value));
}

TGdiRect GaugePaintRect(int Width, int Height, bool SingleBorder)
{
    TGdiRect Rect{0, 0, Width, Height};
    if (SingleBorder) {
        Rect.Left += 1;
        Rect.Top += 1;
        Rect.Right -= 1;
        Rect.Bottom -= 1;
    }
    return Rect;
}

// The widths count one more than the exclusive edges give, so 1,1,99,99 yields 99. At 50 percent
// Fill is 49; Fill is capped at W, and zero or less gives an empty rectangle.
TGdiRect HorizontalBarFill(const TGdiRect& Paint, int Percent)
{
    const int W = Paint.Right - Paint.Left + 1;
    const int H = Paint.Bottom - Paint.Top + 1;
    int Fill = ScaleByPercent(Percent, W);
    if (Fill > W)
        Fill = W;
    if (Fill <= 0)
        return {};
    // The right and bottom edges count from the bitmap's origin.
    return {Paint.Left, Paint.Top, Fill, H};
}

// Fill is kept below H, so the top stays at least 1: with H at 99, 100 percent gives 98 and a top
// of 1.
TGdiRect VerticalBarFill(const TGdiRect& Paint, int Percent)
{
    const int W = Paint.Right - Paint.Left + 1;
    const int H = Paint.Bottom - Paint.Top + 1;
    int Fill = ScaleByPercent(Percent, H);
    if (Fill >= H)
        Fill = H - 1;
    return {Paint.Left, H - Fill, W, H};
}

// The angles use the box's size alone, not its Left and Top. At 25 percent the angle is pi, so
// Start is (2*MX, MY), and the slice up to End is the top-right quarter. At 0 percent Start equals
// End.
TPieShape PieShape(const TGdiRect& Paint, bool SingleBorder, int Percent)
{
    int W = Paint.Right - Paint.Left;
    int H = Paint.Bottom - Paint.Top;
    if (SingleBorder) {
        W += 1;
        H += 1;
    }
    TPieShape Shape;
    Shape.Box = {Paint.Left, Paint.Top, W, H};
    const int MX = W / 2;
    const int MY = H / 2;
    Shape.End = {MX, 0};
    if (Percent <= 0) {
        Shape.Start = Shape.End;
        return Shape;
    }
    const long double Angle = Pi * (static_cast<long double>(Percent) / 50.0L + 0.5L);
    Shape.Start = {RoundHalfEven(MX * (1.0L - std::cos(Angle))),
                   RoundHalfEven(MY * (1.0L - std::sin(Angle)))};
    return Shape;
}

// The dial box is 2H-1 high so its upper half fills the paint area. At 50 percent the needle ends
// at (MX, 0), pointing straight up.
TNeedleShape NeedleShape(const TGdiRect& Paint, bool SingleBorder, int ControlWidth, int Percent)
{
    const int X = Paint.Left;
    const int Y = Paint.Top;
    int W = Paint.Right - Paint.Left;
    int H = Paint.Bottom - Paint.Top;
    if (SingleBorder) {
        W += 1;
        H += 1;
    }
    const int B = Paint.Bottom;
    TNeedleShape Shape;
    Shape.Dial.Box = {X, Y, W, 2 * H - 1};
    Shape.Dial.Start = {X + W, B - 1};
    Shape.Dial.End = {X, B - 1};
    Shape.BaseFrom = {X, B};
    Shape.BaseTo = {X + W, B};
    const int MX = ControlWidth / 2;
    Shape.NeedleFrom = {MX, B - 1};
    Shape.NeedleTo = Shape.NeedleFrom;
    if (Percent > 0) {
        const long double Angle = Pi * static_cast<long double>(Percent) / 100.0L;
        Shape.NeedleTo = {RoundHalfEven(MX * (1.0L - std::cos(Angle))),
                          RoundHalfEven((B - 1) * (1.0L - std::sin(Angle)))};
    }
    return Shape;
}

QPoint GaugeTextOrigin(const TGdiRect& Paint, int TextWidth, int TextHeight)
{
    return {(Paint.Right - Paint.Left + 1 - TextWidth) / 2,
            (Paint.Bottom - Paint.Top + 1 - TextHeight) / 2};
}

std::string MinValueRangeText(int MaxValue)
{
    return RangeText(-2147483647LL, static_cast<long long>(MaxValue) - 1);
}

std::string MaxValueRangeText(int MinValue)
{
    return RangeText(static_cast<long long>(MinValue) + 1, 2147483647LL);
}
