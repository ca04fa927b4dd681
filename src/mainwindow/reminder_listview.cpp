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

// ---- row bookkeeping (the full list view follows with the task rows) ----
#include "listview_state.h"

void TMainForm::TListViewStateDeleter::operator()(TListViewState* State) const { delete State; }

TMainForm::TListViewState& TMainForm::ListViewState()
{
    if (!ListView)
        ListView.reset(new TListViewState);
    return *ListView;
}

int TMainForm::RowCount() const { return 0; }

TMyPanelCl* TMainForm::Row(int) const { return nullptr; }
