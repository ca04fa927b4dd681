/*
 * Sizes the off-screen image like the template and fills it with the palette's shadow colour.
 */
#include "BltBitmap.h"

#include <QGuiApplication>
#include <QPalette>

void TBltBitmap::MakeLike(const QImage& Template)
{
    FImage = QImage(Template.size(), QImage::Format_RGB32);
    FImage.fill(QGuiApplication::palette().color(QPalette::Shadow));
}
