#pragma once
// Raster drawing on an off-screen image with the pixel rules the gauge is
// drawn by: rectangles leave out their right column and bottom row, a shape's
// bounding box covers the pixels from Left to Right - 1 and Top to Bottom - 1,
// and a line leaves out its end point. No antialiasing anywhere, so every
// pixel is either the pen, the brush or untouched.

#include "GaugeMath.h"

#include <QColor>
#include <QImage>
#include <QPoint>

#include <vector>

// Fills the rectangle (right and bottom exclusive) with a solid colour.
void FillGdiRect(QImage& Image, const TGdiRect& Rect, const QColor& Color);

// An ellipse inside Box: outline in Pen, inside in Brush.
void DrawGdiEllipse(QImage& Image, const TGdiRect& Box, const QColor& Pen, const QColor& Brush);

// A pie slice of the ellipse inside Box, from the radial through Start
// counter-clockwise to the radial through End; the whole ellipse when both
// radials coincide. Outline and radials in Pen, inside in Brush.
void DrawGdiPie(QImage& Image, const TGdiRect& Box, QPoint Start, QPoint End, const QColor& Pen,
                const QColor& Brush);

// The pixels of the line from From towards To, To itself left out.
std::vector<QPoint> LinePixels(QPoint From, QPoint To);

// Draws LinePixels(From, To) in Pen.
void DrawGdiLine(QImage& Image, QPoint From, QPoint To, const QColor& Pen);

// Target := Target xor Source, pixel by pixel (both RGB32, same size).
void XorInto(QImage& Target, const QImage& Source);
