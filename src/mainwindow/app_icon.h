#pragma once
// The program's icon for the window and the tray, drawn for each small size.
#include <QIcon>

QIcon NorvellaIcon();
