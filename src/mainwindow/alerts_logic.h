#pragma once
// The pending alerts of the main window: the duplicate rule, the text of the
// warning box and what the window's state allows when an alert arrives.

#include "event_item.h"

#include <string>
#include <vector>

// Appends an alert unless one with exactly the same deadline, short text and
// long text is already pending. The texts are cut to 50 and 255 characters.
// Returns whether the alert was added.
bool AddPendingAlert(std::vector<TAlertItem>& Pending, const std::string& ShortText,
                     const std::string& LongText, TDateTime Deadline);

// The warning box's text: short date, three blanks, long time, a carriage
// return and the short text. The long text is not shown.
std::string AlertMessageText(const TAlertItem& Alert);

enum class TAlertWindowState { Normal, Minimized, Maximized };

enum class TAlertAction {
    ShowNow,          // the window is shown normally: show the boxes
    RestoreAndShow,   // bring the hidden window back, then show the boxes
    Wait,             // keep the alert pending until the window is restored
};

TAlertAction AlertActionFor(TAlertWindowState State, bool ShowOnEventIfMinimized);
