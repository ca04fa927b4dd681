// Dragging the window by its body.
#include "reminder.h"

void TMainForm::FormMouseMove(Qt::MouseButtons Buttons) { (void)Buttons; }

void TMainForm::FormMouseUp() { DockAnchorSet = false; }

void TMainForm::WMInitMenu() { DragBlocked = true; }
