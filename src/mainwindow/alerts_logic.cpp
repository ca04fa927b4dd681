/*
 * Keeps the list of pending alerts free of duplicates, builds the text of the warning box, and
 * maps the main window's state to what an arriving alert does.
 */
#include "alerts_logic.h"

#include "datetime.h"
#include "text.h"

#include <algorithm>
#include <utility>

bool AddPendingAlert(std::vector<TAlertItem>& Pending, const std::string& ShortText,
                     const std::string& LongText, TDateTime Deadline)
{
    // Compared as they would be kept, so an over-long text still finds its twin.
    TAlertItem Alert{CutToCharacters(ShortText, MaxShortTextChars),
                     CutToCharacters(LongText, MaxAlertLongTextChars), Deadline};
    // A twin needs all three fields to match, so the same texts with another deadline are added as
    // a new alert.
    const bool Known = std::any_of(Pending.begin(), Pending.end(), [&](const TAlertItem& A) {
        return A.Deadline == Alert.Deadline && A.ShortText == Alert.ShortText &&
               A.LongText == Alert.LongText;
    });
    if (Known)
        return false;
    Pending.push_back(std::move(Alert));
    return true;
}

std::string AlertMessageText(const TAlertItem& Alert)
{
    // A carriage return, not "\n", separates the date and time from the short text.
    return ShortDateText(Alert.Deadline) + "   " + LongTimeText(Alert.Deadline) + "\r" +
           Alert.ShortText;
}

TAlertAction AlertActionFor(TAlertWindowState State, bool ShowOnEventIfMinimized)
{
    switch (State) {
    case TAlertWindowState::Normal:
        return TAlertAction::ShowNow;
    case TAlertWindowState::Minimized:
        return ShowOnEventIfMinimized ? TAlertAction::RestoreAndShow : TAlertAction::Wait;
    // Maximized falls through to Wait, the same as Minimized when ShowOnEventIfMinimized is off.
    case TAlertWindowState::Maximized:
        break;
    }
    return TAlertAction::Wait;
}
