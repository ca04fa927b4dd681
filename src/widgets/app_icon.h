#pragma once
// The program's icon for the window, the tray and the About box, drawn for each
// small size.
#include <QIcon>

QIcon NorvellaIcon();
// The tray's second look while reminders wait: the same icon with a red dot
// in its top right corner.
QIcon NorvellaWaitingIcon();
