#include "RasterCanvas.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

QColor Opaque(const QColor& Color)
{
    return QColor::fromRgb(Color.rgb());
}

void PreparePainter(QPainter& Painter, const QColor& Pen, const QColor& Brush)
{
    Painter.setRenderHint(QPainter::Antialiasing, false);
    QPen OutlinePen(Opaque(Pen));
    OutlinePen.setWidth(1);
    Painter.setPen(OutlinePen);
    Painter.setBrush(Opaque(Brush));
}

// The stroke of a one-pixel pen runs along the right and bottom side of its
// coordinates, so a shape covering pixels Left..Right-1 is drawn on a
// rectangle one pixel narrower and lower than the box.
QRectF OutlineRect(const TGdiRect& Box)
{
    return QRectF(Box.Left, Box.Top, Box.Right - Box.Left - 1, Box.Bottom - Box.Top - 1);
}

// Centre of the pixels the box covers, in continuous coordinates where the
// pixel (x, y) spans [x, x + 1) x [y, y + 1).
QPointF BoxCentre(const TGdiRect& Box)
{
    return {(Box.Left + Box.Right) / 2.0, (Box.Top + Box.Bottom) / 2.0};
}

// Angle of the radial through the centre of pixel P, counter-clockwise from
// three o'clock, y pointing up.
double RadialAngle(QPointF Centre, QPoint P)
{
    return std::atan2(-(P.y() + 0.5 - Centre.y()), P.x() + 0.5 - Centre.x());
}

// The pixel where the radial at Angle meets the ellipse inside Box.
QPoint RadialEnd(const TGdiRect& Box, double Angle)
{
    const QPointF Centre = BoxCentre(Box);
    const double RX = (Box.Right - Box.Left - 1) / 2.0;
    const double RY = (Box.Bottom - Box.Top - 1) / 2.0;
    const double C = std::cos(Angle);
    const double S = std::sin(Angle);
    double Distance = 0.0;
    if (RX > 0.0 && RY > 0.0)
        Distance = 1.0 / std::sqrt((C / RX) * (C / RX) + (S / RY) * (S / RY));
    return {static_cast<int>(std::floor(Centre.x() + Distance * C)),
            static_cast<int>(std::floor(Centre.y() - Distance * S))};
}

void PutPixel(QImage& Image, QPoint P, QRgb Color)
{
    if (Image.rect().contains(P))
        Image.setPixel(P, Color);
}

void DrawRadial(QImage& Image, const TGdiRect& Box, double Angle, QRgb Pen)
{
    // The centre lies on a pixel corner; start in the pixel the radial
    // leaves it through.
    const QPointF Centre = BoxCentre(Box);
    const QPoint From(static_cast<int>(std::floor(Centre.x() + 0.5 * std::cos(Angle))),
                      static_cast<int>(std::floor(Centre.y() - 0.5 * std::sin(Angle))));
    const QPoint To = RadialEnd(Box, Angle);
    for (const QPoint& P : LinePixels(From, To))
        PutPixel(Image, P, Pen);
    PutPixel(Image, To, Pen);
}

// A wedge from the centre, wide enough to hold the whole ellipse between the
// two angles.
QPainterPath Wedge(const TGdiRect& Box, double From, double Span)
{
    const QPointF Centre = BoxCentre(Box);
    const double Radius = 2.0 * ((Box.Right - Box.Left) + (Box.Bottom - Box.Top)) + 8.0;
    const int Steps = static_cast<int>(std::ceil(Span / (TwoPi / 72.0))) + 1;
    QPainterPath Path(Centre);
    for (int Step = 0; Step <= Steps; ++Step) {
        const double Angle = From + Span * Step / Steps;
        Path.lineTo(Centre.x() + Radius * std::cos(Angle), Centre.y() - Radius * std::sin(Angle));
    }
    Path.closeSubpath();
    return Path;
}

} // namespace

void FillGdiRect(QImage& Image, const TGdiRect& Rect, const QColor& Color)
{
    if (Rect.IsEmpty())
        return;
    QPainter Painter(&Image);
    Painter.fillRect(QRect(Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top),
                     Opaque(Color));
}

void DrawGdiEllipse(QImage& Image, const TGdiRect& Box, const QColor& Pen, const QColor& Brush)
{
    if (Box.IsEmpty())
        return;
    QPainter Painter(&Image);
    PreparePainter(Painter, Pen, Brush);
    Painter.drawEllipse(OutlineRect(Box));
}

void DrawGdiPie(QImage& Image, const TGdiRect& Box, QPoint Start, QPoint End, const QColor& Pen,
                const QColor& Brush)
{
    if (Box.IsEmpty())
        return;
    const QPointF Centre = BoxCentre(Box);
    const double From = RadialAngle(Centre, Start);
    double Span = RadialAngle(Centre, End) - From;
    while (Span <= 0.0)
        Span += TwoPi;
    const bool Whole = Span >= TwoPi - 1e-12;
    {
        QPainter Painter(&Image);
        PreparePainter(Painter, Pen, Brush);
        if (!Whole)
            Painter.setClipPath(Wedge(Box, From, Span));
        Painter.drawEllipse(OutlineRect(Box));
    }
    const QRgb PenRgb = Opaque(Pen).rgb();
    DrawRadial(Image, Box, From, PenRgb);
    if (!Whole)
        DrawRadial(Image, Box, From + Span, PenRgb);
}

std::vector<QPoint> LinePixels(QPoint From, QPoint To)
{
    std::vector<QPoint> Pixels;
    const int DX = std::abs(To.x() - From.x());
    const int DY = -std::abs(To.y() - From.y());
    const int SX = From.x() < To.x() ? 1 : -1;
    const int SY = From.y() < To.y() ? 1 : -1;
    int Error = DX + DY;
    QPoint P = From;
    while (P != To) {
        Pixels.push_back(P);
        const int Twice = 2 * Error;
        if (Twice >= DY) {
            Error += DY;
            P.rx() += SX;
        }
        if (Twice <= DX) {
            Error += DX;
            P.ry() += SY;
        }
    }
    return Pixels;
}

void DrawGdiLine(QImage& Image, QPoint From, QPoint To, const QColor& Pen)
{
    const QRgb PenRgb = Opaque(Pen).rgb();
    for (const QPoint& P : LinePixels(From, To))
        PutPixel(Image, P, PenRgb);
}

void XorInto(QImage& Target, const QImage& Source)
{
    QPainter Painter(&Target);
    Painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    Painter.drawImage(0, 0, Source);
}
