/*
 * Builds the program icon from one bundled PNG resource per size, from 16 to 128 pixels.
 */
#include "app_icon.h"

QIcon NorvellaIcon()
{
    QIcon Icon;
    for (int Size : {16, 22, 24, 32, 48, 64, 128})
        Icon.addFile(QStringLiteral(":/norvella/icons/norvella-%1.png").arg(Size), QSize(Size, Size));
    return Icon;
}
