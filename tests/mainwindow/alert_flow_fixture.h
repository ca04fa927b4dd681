#pragma once
// The main window of listview_fixture.h at Monday, 2 March 2026, two seconds
// before nine, for the flows of the reminder timer and its alerts; BoxText
// is a warning box's text as the window shows it.
#include "listview_fixture.h"

#include "alerts_logic.h"

#include <string>

class TAlertFlowFixture : public TFormFixture {
protected:
    static inline const TDateTime Base = EncodeDateTime(2026, 3, 2, 8, 59, 58);   // Monday
    static inline const TDateTime NineOClock = EncodeDateTime(2026, 3, 2, 9, 0, 0);

    static QString BoxText(const std::string& Short, TDateTime Deadline)
    {
        QString Text = QString::fromStdString(AlertMessageText(TAlertItem{Short, "", Deadline}));
        return Text.replace('\r', '\n');
    }

    void SetUp() override
    {
        TFormFixture::SetUp();
        Now = Base;
    }
};
