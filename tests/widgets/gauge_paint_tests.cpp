// What the gauge puts on the screen, pixel by pixel.
#include "Gauges.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// qRgb sets alpha to 255, so these compare directly with the opaque pixels that pixel() returns
// from the rendered images.
const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Red = qRgb(255, 0, 0);

// Each role gets its own colour so every pixel can be traced to its source. Fill and rim are blue,
// background is white, and the area outside a pie or needle dial is the gauge's own red. Black
// appears only where the border is drawn. Text is off so that only geometry is compared.
class GaugePaint : public ::testing::Test {
protected:
    GaugePaint()
    {
        Gauge.SetForeColor(QColor(Blue));
        Gauge.SetBackColor(QColor(White));
        Gauge.SetColor(QColor(Red));
        Gauge.SetShowText(false);
    }

    // The default range is 0 to 100, so Percent is also the percentage shown. The size check fails
    // if the image does not follow the widget's size.
    QImage Render(int Width, int Height, TGaugeKind Kind, int Percent)
    {
        Gauge.resize(Width, Height);
        Gauge.SetKind(Kind);
        Gauge.SetProgress(Percent);
        QImage Image = Gauge.RenderImage();
        EXPECT_EQ(Image.size(), QSize(Width, Height));
        return Image;
    }

    TGauge Gauge;
};

// The outermost ring of pixels.
bool RingIs(const QImage& Image, QRgb Colour)
{
    // Checks the top and bottom rows, then the left and right columns, and returns false at the
    // first pixel of another colour.
    for (int X = 0; X < Image.width(); ++X)
        if (Image.pixel(X, 0) != Colour || Image.pixel(X, Image.height() - 1) != Colour)
            return false;
    for (int Y = 0; Y < Image.height(); ++Y)
        if (Image.pixel(0, Y) != Colour || Image.pixel(Image.width() - 1, Y) != Colour)
            return false;
    return true;
}

// QRect's right() and bottom() are inclusive, so QRect(1, 1, 8, 98) counts exactly 8 * 98 pixels.
int CountIn(const QImage& Image, const QRect& Area, QRgb Colour)
{
    int Count = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            Count += Image.pixel(X, Y) == Colour;
    return Count;
}

// The paint rectangle is {1, 1, 99, 9} and the fill's right edge is 49, exclusive, so columns 1 to
// 48 are blue and 49 to 98 white. Columns 0 and 99 belong to the border.
TEST_F(GaugePaint, HalfBarOfAHundredPixelsCoversColumnsOneToFortyEight)
{
    const QImage Image = Render(100, 10, gkHorizontalBar, 50);
    for (int Y = 1; Y <= 8; ++Y) {
        EXPECT_EQ(Image.pixel(0, Y), Black);
        for (int X = 1; X <= 48; ++X)
            ASSERT_EQ(Image.pixel(X, Y), Blue) << X << "," << Y;
        for (int X = 49; X <= 98; ++X)
            ASSERT_EQ(Image.pixel(X, Y), White) << X << "," << Y;
        EXPECT_EQ(Image.pixel(99, Y), Black);
    }
    EXPECT_TRUE(RingIs(Image, Black));
}

// 40 wide gives paint right 39. 50 % of 39 is 19.5, which gives 19, so columns 1 to 18 are blue;
// 100 % covers 1 to 38. 1 % is 0.39, which gives 0, so nothing is filled.
TEST_F(GaugePaint, ThreePixelRowGaugeFillsItsOneInnerRow)
{
    for (const auto& [Percent, BlueColumns] : {std::pair{0, 0}, {1, 0}, {50, 18}, {100, 38}}) {
        const QImage Image = Render(40, 3, gkHorizontalBar, Percent);
        EXPECT_TRUE(RingIs(Image, Black)) << Percent;
        for (int X = 1; X <= 38; ++X)
            ASSERT_EQ(Image.pixel(X, 1), X <= BlueColumns ? Blue : White) << Percent << "% x=" << X;
    }
}

// Column 5 runs down the middle of the 8-pixel-wide inner area. At 50 % the fill spans rows 50 to
// 98, as in VerticalBarFill's {1, 50, 9, 99}.
TEST_F(GaugePaint, VerticalBarFillsFromTheBottom)
{
    QImage Image = Render(10, 100, gkVerticalBar, 50);
    for (int Y = 1; Y <= 98; ++Y)
        ASSERT_EQ(Image.pixel(5, Y), Y >= 50 ? Blue : White) << Y;
    Image = Render(10, 100, gkVerticalBar, 100);
    EXPECT_EQ(CountIn(Image, QRect(1, 1, 8, 98), Blue), 8 * 98);
    EXPECT_TRUE(RingIs(Image, Black));
}

// With bsNone nothing is reserved, so the outer ring is whatever the kind paints there: the full
// bar's blue fill, or the plain kind's white background.
TEST_F(GaugePaint, SingleBorderIsABlackRingAroundEveryKind)
{
    for (TGaugeKind Kind : {gkText, gkHorizontalBar, gkVerticalBar, gkPie}) {
        const QImage Image = Render(30, 20, Kind, 100);
        EXPECT_TRUE(RingIs(Image, Black)) << "kind " << Kind;
        EXPECT_NE(Image.pixel(15, 10), Black) << "kind " << Kind;
    }
    Gauge.SetBorderStyle(bsNone);
    QImage Image = Render(30, 20, gkHorizontalBar, 100);
    EXPECT_TRUE(RingIs(Image, Blue));
    Image = Render(30, 20, gkText, 100);
    EXPECT_TRUE(RingIs(Image, White));
}

// Even at 70 %, the plain kind with text off leaves every inner pixel white.
TEST_F(GaugePaint, PlainKindShowsOnlyTheBackground)
{
    const QImage Image = Render(30, 20, gkText, 70);
    EXPECT_EQ(CountIn(Image, QRect(1, 1, 28, 18), White), 28 * 18);
}

// The paint rectangle is {1, 1, 99, 99}. Corners outside the ellipse stay red, and the rim at (50,
// 1) and (1, 50) is blue at every percentage, including 0. Each added quarter turns one more probe
// blue, in clockwise order.
TEST_F(GaugePaint, PieGrowsClockwiseFromTwelve)
{
    // Probes in the middle of each quarter of the 98 x 98 ellipse.
    const QPoint UpperRight(70, 30), LowerRight(70, 70), LowerLeft(30, 70), UpperLeft(30, 30);
    struct Case {
        int Percent;
        bool UR, LR, LL, UL;
    };
    const Case Cases[] = {
        {0, false, false, false, false}, {25, true, false, false, false},
        {50, true, true, false, false},  {75, true, true, true, false},
        {100, true, true, true, true},
    };
    for (const Case& C : Cases) {
        const QImage Image = Render(100, 100, gkPie, C.Percent);
        auto Shade = [](bool Filled) { return Filled ? Blue : White; };
        EXPECT_EQ(Image.pixel(UpperRight), Shade(C.UR)) << C.Percent;
        EXPECT_EQ(Image.pixel(LowerRight), Shade(C.LR)) << C.Percent;
        EXPECT_EQ(Image.pixel(LowerLeft), Shade(C.LL)) << C.Percent;
        EXPECT_EQ(Image.pixel(UpperLeft), Shade(C.UL)) << C.Percent;
        // Outside the ellipse: the gauge's own colour; its rim: the pen.
        EXPECT_EQ(Image.pixel(3, 3), Red) << C.Percent;
        EXPECT_EQ(Image.pixel(96, 96), Red) << C.Percent;
        EXPECT_EQ(Image.pixel(50, 1), Blue) << C.Percent;
        EXPECT_EQ(Image.pixel(1, 50), Blue) << C.Percent;
        EXPECT_TRUE(RingIs(Image, Black)) << C.Percent;
    }
    // At 25 % exactly the upper right quarter is filled: the slice's edges
    // run along the vertical and the horizontal through the centre.
    const QImage Quarter = Render(100, 100, gkPie, 25);
    // These probes sit a few pixels either side of the vertical and horizontal lines through the
    // centre, so a slice edge off by even a few pixels would fail them.
    EXPECT_EQ(Quarter.pixel(53, 10), Blue);
    EXPECT_EQ(Quarter.pixel(46, 10), White);
    EXPECT_EQ(Quarter.pixel(90, 46), Blue);
    EXPECT_EQ(Quarter.pixel(90, 53), White);
}

TEST_F(GaugePaint, NeedleSweepsFromLeftOverTheTopToTheRight)
{
    // 100 x 60 with a border: the dial's centre sits on the bottom border row,
    // the needle starts at (50, 58).
    const QRect UpperLeft(20, 20, 29, 36), UpperRight(52, 20, 29, 36);
    const QPoint Up(50, 30);
    struct Case {
        int Percent;
        bool Vertical, InUpperLeft, InUpperRight;
    };
    const Case Cases[] = {
        {0, false, false, false},   {25, false, true, false},  {50, true, false, false},
        {75, false, false, true},   {100, false, false, false},
    };
    for (const Case& C : Cases) {
        // At 0 % and 100 % the needle lies along the base row, so neither upper region holds blue
        // and the point straight above the pivot stays white. (0, 30) and (50, 0) are border
        // pixels.
        const QImage Image = Render(100, 60, gkNeedle, C.Percent);
        EXPECT_EQ(Image.pixel(Up), C.Vertical ? Blue : White) << C.Percent;
        EXPECT_EQ(CountIn(Image, UpperLeft, Blue) > 0, C.InUpperLeft) << C.Percent;
        EXPECT_EQ(CountIn(Image, UpperRight, Blue) > 0, C.InUpperRight) << C.Percent;
        EXPECT_EQ(Image.pixel(3, 3), Red) << C.Percent;   // outside the dial
        EXPECT_EQ(Image.pixel(50, 1), Blue) << C.Percent;   // the dial's rim
        EXPECT_EQ(Image.pixel(0, 30), Black) << C.Percent;
        EXPECT_EQ(Image.pixel(50, 0), Black) << C.Percent;
    }
    // At 50 % the needle is one pixel wide and reaches up to the rim.
    const QImage Half = Render(100, 60, gkNeedle, 50);
    // Column 50 holds 58 blue pixels, rows 1 to 58, and its neighbours stay white.
    EXPECT_EQ(CountIn(Half, QRect(50, 1, 1, 58), Blue), 58);
    EXPECT_EQ(Half.pixel(49, 30), White);
    EXPECT_EQ(Half.pixel(51, 30), White);
    // At 100 % it lies along the base, on the dial's own lower edge: nothing
    // above the base row differs from the empty dial.
    const QImage Empty = Render(100, 60, gkNeedle, 0);
    const QImage Full = Render(100, 60, gkNeedle, 100);
    // Rows 0 to 57 match the empty dial exactly. On row 58 the needle from (50, 58) to (100, 58)
    // adds 48 blue pixels in columns 51 to 98.
    EXPECT_EQ(Full.copy(0, 0, 100, 58), Empty.copy(0, 0, 100, 58));
    EXPECT_EQ(CountIn(Full, QRect(51, 58, 48, 1), Blue), 48);
}

// A fixed pixel size keeps the text size independent of screen resolution, so the thresholds below
// hold.
class GaugeText : public GaugePaint {
protected:
    GaugeText()
    {
        QFont Font("Sans Serif");
        Font.setPixelSize(12);
        Gauge.setFont(Font);
    }

    // Pixels where the image with the text differs from the one without.
    struct TextPixels {
        int OverFill = 0;
        int OverBackground = 0;
        int NotInverted = 0;
        QRect Bounds;
    };

    // The bar is rendered twice at the same progress, without and with text, and only the
    // differing pixels are sorted. A pixel counts as inverted when its RGB is the bitwise
    // complement of the pixel beneath it: blue becomes yellow and white becomes black. Any blended
    // or off colour lands in NotInverted.
    TextPixels Compare(int Width, int Height, int Percent)
    {
        Gauge.SetShowText(false);
        const QImage Plain = Render(Width, Height, gkHorizontalBar, Percent);
        Gauge.SetShowText(true);
        const QImage Text = Render(Width, Height, gkHorizontalBar, Percent);
        TextPixels Result;
        for (int Y = 0; Y < Height; ++Y)
            for (int X = 0; X < Width; ++X) {
                const QRgb Under = Plain.pixel(X, Y);
                const QRgb Shown = Text.pixel(X, Y);
                if (Under == Shown)
                    continue;
                // Bounds starts as a null QRect, so the first differing pixel sets it and later
                // ones widen it.
                Result.Bounds |= QRect(X, Y, 1, 1);
                if ((Shown & 0xffffff) != (~Under & 0xffffff))
                    ++Result.NotInverted;
                else if (Under == Blue)
                    ++Result.OverFill;
                else if (Under == White)
                    ++Result.OverBackground;
            }
        return Result;
    }
};

// At 0 % all the text sits on background, and at 100 % all of it sits on fill. 60 wide at 50 %
// fills columns 1 to 28 (50 % of 59 is 29.5, which gives 29), so the centred "50%" crosses the end
// of the bar.
TEST_F(GaugeText, PercentageShowsInTheInverseOfWhatLiesBeneath)
{
    const TextPixels Empty = Compare(100, 20, 0);
    EXPECT_GT(Empty.OverBackground, 10);
    EXPECT_EQ(Empty.OverFill, 0);
    EXPECT_EQ(Empty.NotInverted, 0);

    const TextPixels Full = Compare(100, 20, 100);
    EXPECT_GT(Full.OverFill, 10);
    EXPECT_EQ(Full.OverBackground, 0);
    EXPECT_EQ(Full.NotInverted, 0);

    // "50%" straddles the end of the bar: blue turns yellow, white black.
    const TextPixels Half = Compare(60, 20, 50);
    EXPECT_GT(Half.OverFill, 5);
    EXPECT_GT(Half.OverBackground, 5);
    EXPECT_EQ(Half.NotInverted, 0);
}

// Left and Top repeat GaugeTextOrigin's centring on paint right 99 and bottom 19. The changed
// pixels must fall inside that text box. The last check compares the gap from column 1 with the
// gap to column 98.
TEST_F(GaugeText, PercentageIsCentredAndStaysInsideTheBorder)
{
    Gauge.SetProgress(100);
    QFont Font = Gauge.font();
    Font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics Metrics(Font);
    const int TextWidth = Metrics.horizontalAdvance("100%");
    const TextPixels Full = Compare(100, 20, 100);
    const int Left = (99 - TextWidth) / 2;
    const int Top = (19 - Metrics.height()) / 2;
    EXPECT_GE(Full.Bounds.left(), Left);
    EXPECT_LE(Full.Bounds.right(), Left + TextWidth);
    EXPECT_GE(Full.Bounds.top(), Top);
    EXPECT_LE(Full.Bounds.bottom(), Top + Metrics.height());
    // Fairly centred: the ink is no more than a few pixels off either side.
    EXPECT_LE(std::abs((Full.Bounds.left() - 1) - (98 - Full.Bounds.right())), 6);

    // A gauge too small for its text clips it to the paint rectangle.
    Gauge.SetShowText(true);
    // The text cannot fit inside 10 by 4. An intact black ring shows that it was clipped to the
    // paint rectangle.
    const QImage Tiny = Render(12, 6, gkHorizontalBar, 100);
    EXPECT_TRUE(RingIs(Tiny, Black));
}

// The gauge is grabbed as a child at an offset inside a window. Converting to RGB32 lets its
// screen output be compared with RenderImage at the same size.
TEST(GaugeScreen, PaintCopiesTheRenderedImage)
{
    QWidget Window;
    Window.resize(120, 40);
    TGauge Gauge(&Window);
    Gauge.setGeometry(10, 10, 100, 20);
    Gauge.SetForeColor(Qt::darkGreen);
    Gauge.SetProgress(37);
    const QImage Expected = Gauge.RenderImage();
    const QImage Shown = Gauge.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Shown, Expected);
}

// A zero size yields a null image. Every kind at sizes too small to hold a border plus an inner
// area still yields an image of exactly that size.
TEST(GaugeScreen, NoSizeNoImageNoCrash)
{
    TGauge Gauge;
    Gauge.resize(0, 0);
    EXPECT_TRUE(Gauge.RenderImage().isNull());
    for (TGaugeKind Kind : {gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle})
        for (QSize Size : {QSize(1, 1), QSize(2, 2), QSize(3, 1), QSize(1, 5)}) {
            Gauge.resize(Size);
            Gauge.SetKind(Kind);
            Gauge.SetProgress(60);
            EXPECT_EQ(Gauge.RenderImage().size(), Size);
        }
}

} // namespace
