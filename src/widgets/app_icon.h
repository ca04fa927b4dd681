#pragma once
// The program's icon for the window, the tray and the About box, drawn for each
// small size.
#include <QIcon>

QIcon NorvellaIcon();
