#pragma once
// The reminders that wait for the window (it is hidden, or the program ended
// before their boxes could show): which they are, the desktop notice of one,
// and the tray icon's hint while they wait.

#include "event_item.h"

#include <cstddef>
#include <string>
#include <vector>

// The reminders that wait, in the order their boxes will come: the pending
// alerts from position Shown on (the boxes before it have been closed), then
// the alerts a tick has taken and not yet queued, each once (the duplicate
// rule of the pending alerts).
std::vector<TAlertItem> WaitingAlertsList(const std::vector<TAlertItem>& Pending,
                                          std::size_t Shown,
                                          const std::vector<TAlertItem>& NotQueued);

// Removes from Taken the alerts that Known holds already (the duplicate rule
// of the pending alerts). A program that ended without saving its tasks
// raises again at start the alerts that it had kept waiting.
void DropKnownAlerts(std::vector<TAlertItem>& Taken, const std::vector<TAlertItem>& Known);

// How many lines of a reminder's long text its notice shows.
inline constexpr std::size_t NoticeLongTextLines = 3;

struct TAlertNotice {
    std::string Summary;   // the short text
    std::string Body;      // plain text, lines separated by '\n'
};

// The desktop notice of a reminder: the short text as its title; the
// deadline as the warning box gives it (short date, three blanks, long time)
// and the first lines of the long text that are not blank (an ellipsis line
// when more follow) as its body.
TAlertNotice AlertNoticeFor(const TAlertItem& Alert);

// The tray icon's hint: the nearest-task hint as it is, and while reminders
// wait, a line that says how many.
std::string WaitingTrayHint(const std::string& Hint, std::size_t Waiting);
