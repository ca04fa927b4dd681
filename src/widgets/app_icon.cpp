#include "app_icon.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPen>

// The icons live in a static library: pull its resources in explicitly, or
// the linker leaves them out of the program. (Outside any namespace, as the
// resource's initialiser is declared here.)
static void InitIconResources()
{
    Q_INIT_RESOURCE(norvella_icons);
}

namespace {

constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128};

QString IconFile(int Size)
{
    return QStringLiteral(":/norvella/icons/norvella-%1.png").arg(Size);
}

// The mark: a red dot with a white rim, a little under half the icon wide,
// in the top right corner, where it covers the tile's corner and the rim of
// the clock face but not its hands.
QImage WithMark(QImage Image)
{
    Image = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal Size = Image.width();
    const qreal Diameter = Size * 0.44;
    const qreal Rim = Size <= 24 ? 1.0 : Size / 24.0;
    QPainter Paint(&Image);
    Paint.setRenderHint(QPainter::Antialiasing);
    Paint.setPen(QPen(Qt::white, Rim));
    Paint.setBrush(QColor(0xe0, 0x31, 0x31));
    const qreal Inset = Rim / 2;
    Paint.drawEllipse(QRectF(Size - Diameter - Inset, Inset, Diameter, Diameter));
    return Image;
}

}   // namespace

QIcon NorvellaIcon()
{
    InitIconResources();
    QIcon Icon;
    for (int Size : IconSizes)
        Icon.addFile(IconFile(Size), QSize(Size, Size));
    return Icon;
}

QIcon NorvellaWaitingIcon()
{
    InitIconResources();
    QIcon Icon;
    for (int Size : IconSizes)
        Icon.addPixmap(QPixmap::fromImage(WithMark(QImage(IconFile(Size)))));
    return Icon;
}
