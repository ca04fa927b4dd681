// The program's icon is drawn for every small size the tray and window use;
// its second look (reminders wait) carries a red mark in the top right corner
// and leaves the clock face's centre alone.
#include "app_icon.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

TEST(NorvellaIcon, HasAnImageForEachSmallSize)
{
    const QIcon Icon = NorvellaIcon();
    ASSERT_FALSE(Icon.isNull());
    for (int Size : {16, 22, 24, 32, 48}) {
        const QImage Image = Icon.pixmap(Size, Size).toImage();
        ASSERT_EQ(Image.size(), QSize(Size, Size)) << Size;
        // Drawn, not blank: the centre of the clock face is opaque.
        EXPECT_EQ(qAlpha(Image.pixel(Size / 2, Size / 2)), 255) << Size;
    }
}

TEST(NorvellaIcon, WaitingLookIsMarkedInTheCornerOnly)
{
    const QIcon Plain = NorvellaIcon();
    const QIcon Waiting = NorvellaWaitingIcon();
    ASSERT_FALSE(Waiting.isNull());
    for (int Size : {16, 22, 24, 32, 48}) {
        const QImage P = Plain.pixmap(Size, Size).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage W = Waiting.pixmap(Size, Size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(W.size(), QSize(Size, Size)) << Size;
        // The mark's middle is opaque and red.
        const QColor Mark = W.pixelColor(Size - Size * 22 / 100 - 1, Size * 22 / 100);
        EXPECT_EQ(Mark.alpha(), 255) << Size;
        EXPECT_GT(Mark.red(), 200) << Size;
        EXPECT_LT(Mark.green(), 80) << Size;
        // The clock face's centre and the lower left are as they were.
        EXPECT_EQ(W.pixel(Size / 2, Size / 2), P.pixel(Size / 2, Size / 2)) << Size;
        EXPECT_EQ(W.pixel(Size / 4, Size * 3 / 4), P.pixel(Size / 4, Size * 3 / 4)) << Size;
    }
}

}   // namespace
