#include "app_icon.h"

#include <QFile>

// The icons live in a static library: pull its resources in explicitly, or the
// linker leaves them out of the program.
static void InitIconResources()
{
    Q_INIT_RESOURCE(norvella_icons);
}

QIcon NorvellaIcon()
{
    InitIconResources();
    QIcon Icon;
    for (int Size : {16, 22, 24, 32, 48, 64, 128})
        Icon.addFile(QStringLiteral(":/norvella/icons/norvella-%1.png").arg(Size), QSize(Size, Size));
    return Icon;
}
