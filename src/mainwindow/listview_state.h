#pragma once
// What the list view keeps between passes: its rows (one per shown task, as
// the last rebuild made them; only what the task list cannot tell again),
// widgets for the rows in the list area with the values last given to their
// parts (so that a pass that changes nothing touches nothing), the tray hint
// last set, and the guards of the reminder timer and the alert boxes.

#include "reminder.h"

#include <QFont>
#include <QObject>

#include <functional>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TMyPanelCl;

struct TMainForm::TListViewState {
    // A row widget and the values last given to its parts.
    struct TRowWidget {
        TMyPanelCl* Panel = nullptr;   // owned by Panel1
        int Row = -1;                  // the row it shows
        QFont Font;                    // the list font it was made with
        std::string TimeText;          // caption of the time label
        std::string HintRowText;       // RowText and percentage of the hint
        int HintPercent = -1;
        bool Red = false;              // both labels are red
    };
    // What the last pass handed a row that its task does not tell
    // afterwards: another record (the walk started again after keeping
    // passed occurrences), or, for a record that rolled forward, the texts
    // and dates from before the roll.
    struct THanded {
        int Index = 0;                 // the record handed
        bool Rolled = false;           // the values below are the ones handed
        std::string TimeText;
        std::string RowText;
        TDateTime Start = 0;
        TDateTime Deadline = 0;
    };

    // ---- The rows, in list order
    std::vector<int> TaskIndexes;      // each row's TaskIndex, set by the rebuild
    // The row has met a time text that begins with "-" since the rebuild:
    // its labels are red (nothing but a rebuild makes them black again).
    std::vector<bool> RedRows;
    int RowHeight = 0;                 // every row of a rebuild has this height
    int TextWidth = 0;                 // TimeTextWidth at the rebuild
    QFont Font;                        // the list font at the rebuild
    int ScrolledOut = 0;               // rows 0..ScrolledOut-1 are scrolled out of view
    TDateTime PassNow = 0;             // the moment of the last pass
    std::unordered_map<int, THanded> Handed;   // by row, from the last pass

    // ---- The widgets
    // Widgets of the rows in the list area, in row order without gaps: a row
    // is in the area while it is not scrolled out and its top lies within
    // it. The others have none; a row that comes in takes a widget that has
    // gone out (or a new one) and is filled from its task as the last pass
    // left it.
    std::vector<TRowWidget> Shown;
    // Widgets that went out of the area since the last pass, hidden, ready
    // for rows that come in; what is left is freed by the next pass.
    std::vector<TRowWidget> Spare;
    // Widgets let go by ClearTaskList, still where they were: the rebuild
    // takes them up again for the rows in the area (a widget at its own
    // place first, so that an unchanged row repaints nothing), and hides the
    // rest at its end and frees them when it runs in the program's own event
    // loop; while a nested loop or a modal window runs they are kept, hidden.
    std::vector<TRowWidget> Released;

    std::string TrayHint;              // the hint last given to the tray icon
    bool FixedBorder = false;          // auto-resize has fixed the window's size
    int MenuHeightWidth = -1;          // the window width MenuHeight is for
    int MenuHeight = 0;                // the menu bar's height at that width
    bool ShowingAlerts = false;        // ShowAlerts is showing its boxes
    bool TickErrorReported = false;    // an error of the tick was shown once
    // Called with each record a pass of BuildTaskList takes from the walk;
    // tests make a pass fail half-way through with it.
    std::function<void(const TWalkItem&)> OnWalkItem;
};
