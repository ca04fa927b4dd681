// How the gauge draws itself: a black image, an overlay with the kind drawn
// on it combined into the image with exclusive-or, then the percentage text
// combined the same way, so it shows in the inverse of what lies beneath.

#include "Gauges.h"
#include "RasterCanvas.h"

#include <QFontMetrics>
#include <QPainter>

void TGauge::ClearToBlack(QImage& Bitmap) const
{
    FillGdiRect(Bitmap, {0, 0, width(), height()}, Qt::black);
}

QImage TGauge::RenderImage() const
{
    if (width() <= 0 || height() <= 0)
        return {};
    QImage Image(width(), height(), QImage::Format_RGB32);
    ClearToBlack(Image);
    const TGdiRect Paint = GaugePaintRect(width(), height(), FBorderStyle == bsSingle);

    TBltBitmap Overlay;
    Overlay.MakeLike(Image);
    ClearToBlack(Overlay.Image());
    switch (FKind) {
    case gkText:
        PaintPlain(Overlay.Image(), Paint);
        break;
    case gkHorizontalBar:
    case gkVerticalBar:
        PaintBar(Overlay.Image(), Paint);
        break;
    case gkPie:
        PaintPie(Overlay.Image(), Paint);
        break;
    case gkNeedle:
        PaintNeedle(Overlay.Image(), Paint);
        break;
    }
    // The image is black, so it now equals the overlay; with a border the
    // outermost ring stays black.
    XorInto(Image, Overlay.Image());

    if (FShowText)
        PaintText(Image, Paint);
    return Image;
}

void TGauge::PaintPlain(QImage& Bitmap, const TGdiRect& Paint) const
{
    FillGdiRect(Bitmap, Paint, FBackColor);
}

void TGauge::PaintBar(QImage& Bitmap, const TGdiRect& Paint) const
{
    FillGdiRect(Bitmap, Paint, FBackColor);
    const TGdiRect Fill = FKind == gkHorizontalBar ? HorizontalBarFill(Paint, PercentComplete())
                                                   : VerticalBarFill(Paint, PercentComplete());
    FillGdiRect(Bitmap, Fill, FForeColor);
}

void TGauge::PaintPie(QImage& Bitmap, const TGdiRect& Paint) const
{
    const bool Border = FBorderStyle == bsSingle;
    const int Percent = PercentComplete();
    const TPieShape Pie = PieShape(Paint, Border, Percent);
    FillGdiRect(Bitmap, Paint, Color());
    DrawGdiEllipse(Bitmap, Pie.Box, FForeColor, FBackColor);
    if (Percent <= 0)
        return;
    DrawGdiPie(Bitmap, Pie.Box, Pie.Start, Pie.End, FForeColor, FForeColor);
}

void TGauge::PaintNeedle(QImage& Bitmap, const TGdiRect& Paint) const
{
    const int Percent = PercentComplete();
    const TNeedleShape Needle = NeedleShape(Paint, FBorderStyle == bsSingle, width(), Percent);
    FillGdiRect(Bitmap, Paint, Color());
    DrawGdiPie(Bitmap, Needle.Dial.Box, Needle.Dial.Start, Needle.Dial.End, FForeColor,
               FBackColor);
    DrawGdiLine(Bitmap, Needle.BaseFrom, Needle.BaseTo, FForeColor);
    if (Percent <= 0)
        return;
    DrawGdiLine(Bitmap, Needle.NeedleFrom, Needle.NeedleTo, FForeColor);
}

void TGauge::PaintText(QImage& Image, const TGdiRect& Paint) const
{
    TBltBitmap TextBitmap;
    TextBitmap.MakeLike(Image);
    ClearToBlack(TextBitmap.Image());

    const QString Text = QString::asprintf("%d%%", PercentComplete());
    // Plain pixels only: a smoothed edge would not invert cleanly.
    QFont TextFont = font();
    TextFont.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics Metrics(TextFont);
    const QPoint Origin =
        GaugeTextOrigin(Paint, Metrics.horizontalAdvance(Text), Metrics.height());
    if (!Paint.IsEmpty()) {
        QPainter Painter(&TextBitmap.Image());
        Painter.setRenderHint(QPainter::TextAntialiasing, false);
        Painter.setFont(TextFont);
        Painter.setPen(Qt::white);
        Painter.setClipRect(
            QRect(Paint.Left, Paint.Top, Paint.Right - Paint.Left, Paint.Bottom - Paint.Top));
        Painter.drawText(Origin.x(), Origin.y() + Metrics.ascent(), Text);
    }
    XorInto(Image, TextBitmap.Image());
}
