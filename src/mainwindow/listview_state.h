#pragma once
// What the list view keeps between passes: its rows in list order, with the
// values last given to each row's widgets (so that a pass that changes
// nothing touches nothing), the tray hint last set, and the guards of the
// reminder timer and the alert boxes.

#include "reminder.h"

#include <QFont>
#include <QObject>

#include <functional>

#include <memory>
#include <string>
#include <vector>

class TMyPanelCl;

struct TMainForm::TListViewState {
    struct TRow {
        TMyPanelCl* Panel = nullptr;   // owned by Panel1
        int Height = 0;
        // Scrolled out of view above the list area. A row that is not
        // scrolled out is shown while its top lies within the list area;
        // rows further down stay hidden until a resize or a scroll brings
        // them in, so that long lists cost only their visible rows.
        bool ScrolledOut = false;
        QFont Font;                    // the list font the row was made with
        std::string TimeText;          // caption of the time label
        std::string HintRowText;       // RowText and percentage of the hint
        int HintPercent = -1;
        bool Red = false;              // both labels are red
    };
    std::vector<TRow> Rows;
    // Rows let go by ClearTaskList: hidden at once, taken up again by the
    // next rebuild for a task at the same position (the row is made afresh
    // in all it shows), freed at the end of a pass that runs in the
    // program's own event loop when nothing needs them; while a nested loop
    // or a modal window runs they are kept, hidden.
    std::vector<TRow> Released;
    std::string TrayHint;              // the hint last given to the tray icon
    bool FixedBorder = false;          // auto-resize has fixed the window's size
    int MenuHeightWidth = -1;          // the window width MenuHeight is for
    int MenuHeight = 0;                // the menu bar's height at that width
    bool ShowingAlerts = false;        // ShowAlerts is showing its boxes
    bool TickErrorReported = false;    // an error of the tick was shown once
    std::unique_ptr<QObject> AreaWatcher;   // follows the list area's size
    // Called with each record a pass of BuildTaskList takes from the walk;
    // tests make a pass fail half-way through with it.
    std::function<void(const TWalkItem&)> OnWalkItem;
};
