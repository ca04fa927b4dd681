#pragma once

#include <QFont>

// The font of the task rows and of the task editor: "MS Sans Serif", 8
// points, where it exists; otherwise the desktop's interface font at 8 points.
QFont DefaultListFont();
