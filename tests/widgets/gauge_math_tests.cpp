// The gauge's arithmetic, without a window.
#include "GaugeMath.h"
#include "RasterCanvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// One row of the percentage table. Part and Whole are long long so that spans wider than 32 bits,
// such as the distance between INT_MIN and INT_MAX, can be passed without wrapping.
struct PercentCase {
    long long Part;
    long long Whole;
    int Expected;
};

// Results are truncated, not rounded: 2 of 3 is 66.67 and gives 66, and -1 of 3 gives -33 rather
// than -34. A zero Whole gives 0 for any Part instead of dividing by zero.
TEST(PercentOf, TruncatesTowardZero)
{
    const PercentCase Cases[] = {
        {0, 0, 0},     {5, 0, 0},       {1, 3, 33},       {2, 3, 66},     {3, 3, 100},
        {10, 1000, 1}, {19, 1000, 1},   {20, 1000, 2},    {-1, 3, -33},   {999, 1000, 99},
        // A range from INT_MIN to INT_MAX spans more than 32 bits hold.
        {4294967294LL, 4294967294LL, 100}, {2147483647LL, 4294967294LL, 50},
    };
    // Both operands are streamed into the failure message so that a failing row can be told apart
    // from the others.
    for (const PercentCase& Case : Cases)
        EXPECT_EQ(PercentOf(Case.Part, Case.Whole), Case.Expected)
            << Case.Part << " of " << Case.Whole;
}

// The result is the percentage of Size, truncated: 50 % of 99 is 49.5 and gives 49, and 99 % of 1
// is 0.99 and gives 0. The 29 and 57 rows only pass if the product does not land a hair below the
// whole number before truncation.
TEST(ScaleByPercent, TruncatesInExtendedPrecision)
{
    struct Case {
        int Percent;
        int Size;
        int Expected;
    };
    const Case Cases[] = {
        {50, 99, 49}, {100, 99, 99}, {0, 99, 0}, {100, 1, 1}, {99, 1, 0},
        // 29 * 0.01 * 100 falls just short of 29 in double precision.
        {29, 100, 29}, {57, 100, 57},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ScaleByPercent(C.Percent, C.Size), C.Expected) << C.Percent << "% of " << C.Size;
}

TEST(RoundHalfEven, TakesHalvesToTheEvenNeighbour)
{
    EXPECT_EQ(RoundHalfEven(0.5L), 0);
    EXPECT_EQ(RoundHalfEven(1.5L), 2);
    EXPECT_EQ(RoundHalfEven(2.5L), 2);
    EXPECT_EQ(RoundHalfEven(-2.5L), -2);
    EXPECT_EQ(RoundHalfEven(2.4999L), 2);
    EXPECT_EQ(RoundHalfEven(2.5001L), 3);
}

// The allowed minimum runs up to Max - 1, and the allowed maximum starts at Min + 1. With INT_MIN
// as the maximum, the text shows -2147483649 and INT_MAX + 1 shows as 2147483648, so both bounds
// are formed in a type wider than int.
TEST(GaugeRangeText, NamesTheAllowedRange)
{
    EXPECT_EQ(MinValueRangeText(100), "Value must be between -2147483647 and 99");
    EXPECT_EQ(MaxValueRangeText(0), "Value must be between 1 and 2147483647");
    // At the ends of the range the bound is computed without overflow.
    EXPECT_EQ(MinValueRangeText(INT_MIN), "Value must be between -2147483647 and -2147483649");
    EXPECT_EQ(MaxValueRangeText(INT_MAX), "Value must be between 2147483648 and 2147483647");
}

// A border takes one pixel off every side, so a 100 by 3 gauge keeps only the single inner row
// that runs from {1, 1} to {99, 2}.
TEST(GaugeGeometry, PaintRectangleLosesTheBorder)
{
    EXPECT_EQ(GaugePaintRect(100, 3, true), (TGdiRect{1, 1, 99, 2}));
    EXPECT_EQ(GaugePaintRect(100, 3, false), (TGdiRect{0, 0, 100, 3}));
}

// The horizontal fill's right edge is a percentage of the paint rectangle's right coordinate (99)
// counted from x = 0: 50 % of 99 is 49.5, which gives 49, and 1 % is 0.99, which gives 0, left of
// the fill's start, hence empty. The vertical numbers fit the height 98 taken up from bottom 99:
// 99 - 49 = 50 and 99 - 98 = 1.
TEST(GaugeGeometry, BarFillCountsItsRightEdgeFromTheOrigin)
{
    const TGdiRect Paint = GaugePaintRect(100, 10, true);
    EXPECT_EQ(HorizontalBarFill(Paint, 50), (TGdiRect{1, 1, 49, 9}));
    EXPECT_EQ(HorizontalBarFill(Paint, 100), (TGdiRect{1, 1, 99, 9}));
    EXPECT_TRUE(HorizontalBarFill(Paint, 0).IsEmpty());
    EXPECT_TRUE(HorizontalBarFill(Paint, 1).IsEmpty());   // 0.99 pixels
    const TGdiRect Tall = GaugePaintRect(10, 100, true);
    EXPECT_EQ(VerticalBarFill(Tall, 50), (TGdiRect{1, 50, 9, 99}));
    EXPECT_EQ(VerticalBarFill(Tall, 100), (TGdiRect{1, 1, 9, 99}));
    EXPECT_TRUE(VerticalBarFill(Tall, 0).IsEmpty());
}

// Box is the whole paint rectangle, and End stays at twelve o'clock (49, 0) while Start moves
// clockwise through (98, 49), (49, 98) and (0, 49). At 100 % Start comes back onto End, which
// stands for the full ellipse.
TEST(GaugeGeometry, PieSliceStartsAtTwelveAndGrowsClockwise)
{
    const TGdiRect Paint = GaugePaintRect(100, 100, true);   // MX = MY = 49
    const QPoint Top(49, 0);
    EXPECT_EQ(PieShape(Paint, true, 25).Box, (TGdiRect{1, 1, 99, 99}));
    EXPECT_EQ(PieShape(Paint, true, 25).End, Top);
    EXPECT_EQ(PieShape(Paint, true, 25).Start, QPoint(98, 49));   // three o'clock
    EXPECT_EQ(PieShape(Paint, true, 50).Start, QPoint(49, 98));   // six o'clock
    EXPECT_EQ(PieShape(Paint, true, 75).Start, QPoint(0, 49));    // nine o'clock
    EXPECT_EQ(PieShape(Paint, true, 100).Start, Top);             // whole ellipse
}

// The dial box is twice the paint height tall (1 to 117), so only its upper half shows above base
// row 59. The needle pivots at (50, 58) and points straight up to (50, 0) at 50 %. At 25 % and 75
// % its tips (15, 17) and (85, 17) mirror each other about column 50.
TEST(GaugeGeometry, NeedleSweepsFromLeftOverTheTopToTheRight)
{
    const TGdiRect Paint = GaugePaintRect(100, 60, true);   // B = 59, MX = 50
    const TNeedleShape At50 = NeedleShape(Paint, true, 100, 50);
    EXPECT_EQ(At50.Dial.Box, (TGdiRect{1, 1, 99, 117}));
    EXPECT_EQ(At50.Dial.Start, QPoint(100, 58));
    EXPECT_EQ(At50.Dial.End, QPoint(1, 58));
    EXPECT_EQ(At50.BaseFrom, QPoint(1, 59));
    EXPECT_EQ(At50.BaseTo, QPoint(100, 59));
    EXPECT_EQ(At50.NeedleFrom, QPoint(50, 58));
    EXPECT_EQ(At50.NeedleTo, QPoint(50, 0));
    EXPECT_EQ(NeedleShape(Paint, true, 100, 100).NeedleTo, QPoint(100, 58));
    EXPECT_EQ(NeedleShape(Paint, true, 100, 25).NeedleTo, QPoint(15, 17));
    EXPECT_EQ(NeedleShape(Paint, true, 100, 75).NeedleTo, QPoint(85, 17));
}

// These numbers fit centring on the paint rectangle's right and bottom, 99 and 19: (99 - 30) / 2 =
// 34 and (19 - 13) / 2 = 3. Text wider than the gauge gives (99 - 120) / 2 = -10.5, which becomes
// -10, and (19 - 25) / 2 = -3.
TEST(GaugeGeometry, TextIsCentredOnThePaintRectanglesSize)
{
    const TGdiRect Paint = GaugePaintRect(100, 20, true);   // 98 x 18
    EXPECT_EQ(GaugeTextOrigin(Paint, 30, 13), QPoint(34, 3));
    EXPECT_EQ(GaugeTextOrigin(Paint, 120, 25), QPoint(-10, -3));   // truncated toward zero
}

// The end point is never included, so equal ends give no pixels. Each step advances one unit along
// the longer axis, either way along it, so 0,0 to 2,8 gives eight pixels, one per row, with x
// moving at most one at a time.
TEST(LinePixels, LeavesOutTheEndPoint)
{
    EXPECT_TRUE(LinePixels({3, 3}, {3, 3}).empty());
    EXPECT_EQ(LinePixels({0, 0}, {3, 0}), (std::vector<QPoint>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(LinePixels({2, 2}, {2, -1}), (std::vector<QPoint>{{2, 2}, {2, 1}, {2, 0}}));
    EXPECT_EQ(LinePixels({0, 0}, {3, 3}), (std::vector<QPoint>{{0, 0}, {1, 1}, {2, 2}}));
    const std::vector<QPoint> Steep = LinePixels({0, 0}, {2, 8});
    ASSERT_EQ(Steep.size(), 8u);
    for (std::size_t I = 1; I < Steep.size(); ++I) {
        EXPECT_EQ(Steep[I].y() - Steep[I - 1].y(), 1);
        EXPECT_LE(Steep[I].x() - Steep[I - 1].x(), 1);
    }
}

} // namespace
