#pragma once
// An off-screen bitmap the gauge draws its layers on.

#include <QImage>

class TBltBitmap {
public:
    // Gives the bitmap the template's width and height and fills it with the
    // window-frame colour.
    void MakeLike(const QImage& Template);
    void MakeLike(const TBltBitmap& Template) { MakeLike(Template.FImage); }

    QImage& Image() { return FImage; }
    const QImage& Image() const { return FImage; }

private:
    QImage FImage;
};
