// The task list view: rows, scrolling, resizing.
#include "reminder.h"

#include <QWheelEvent>

void TMainForm::BuildTaskList() {}

void TMainForm::ClearTaskList() {}

void TMainForm::MeasureTimeTexts() {}

void TMainForm::ApplyScrollPosition() {}

void TMainForm::ScrollBar1Change() {}

void TMainForm::FormResize() {}

void TMainForm::FormMouseWheel(QWheelEvent* Event) { (void)Event; }
