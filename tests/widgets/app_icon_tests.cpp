// The program's icon is drawn for every small size the tray and window use.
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

}   // namespace
