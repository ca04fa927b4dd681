#pragma once
// The program's icon for the window and the tray, drawn for each small size.
#include <QIcon>

QIcon NorvellaIcon();
// The tray's second look while reminders wait: the same icon with a red dot
// in its top right corner.
QIcon NorvellaWaitingIcon();
