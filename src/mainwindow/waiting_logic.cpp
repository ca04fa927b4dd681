/*
 * Builds the list of waiting reminders, drops the ones already known, turns one reminder into a
 * desktop notice and adds the waiting count to the tray hint. Two alerts match only on deadline,
 * short text and long text, each text first cut to the length kept for alerts, so a stored copy
 * that was cut still matches its full original.
 */
#include "waiting_logic.h"

#include "alerts_logic.h"
#include "datetime.h"
#include "text.h"

#include <algorithm>

namespace {

bool SameAlert(const TAlertItem& A, const TAlertItem& B)
{
    return A.Deadline == B.Deadline && A.ShortText == B.ShortText && A.LongText == B.LongText;
}

TAlertItem AsKept(const TAlertItem& Alert)
{
    return TAlertItem{CutToCharacters(Alert.ShortText, MaxShortTextChars),
                      CutToCharacters(Alert.LongText, MaxAlertLongTextChars), Alert.Deadline};
}

bool Blank(const std::string& Line)
{
    return std::all_of(Line.begin(), Line.end(),
                       [](char C) { return C == ' ' || C == '\t'; });
}

}   // namespace

std::vector<TAlertItem> WaitingAlertsList(const std::vector<TAlertItem>& Pending,
                                          std::size_t Shown,
                                          const std::vector<TAlertItem>& NotQueued)
{
    std::vector<TAlertItem> Waiting;
    // A Shown at or past Pending's size takes nothing from Pending.
    for (std::size_t i = Shown; i < Pending.size(); ++i)
        Waiting.push_back(Pending[i]);
    for (const TAlertItem& Alert : NotQueued)
        AddPendingAlert(Waiting, Alert.ShortText, Alert.LongText, Alert.Deadline);
    return Waiting;
}

void DropKnownAlerts(std::vector<TAlertItem>& Taken, const std::vector<TAlertItem>& Known)
{
    // Each taken alert is cut and compared with every known alert cut the same way, so the cost is
    // Taken times Known.
    std::erase_if(Taken, [&Known](const TAlertItem& Alert) {
        const TAlertItem Kept = AsKept(Alert);
        return std::any_of(Known.begin(), Known.end(), [&Kept](const TAlertItem& K) {
            return SameAlert(AsKept(K), Kept);
        });
    });
}

TAlertNotice AlertNoticeFor(const TAlertItem& Alert)
{
    TAlertNotice Notice;
    Notice.Summary = Alert.ShortText.empty() ? std::string("Norvella") : Alert.ShortText;
    Notice.Body = ShortDateText(Alert.Deadline) + "   " + LongTimeText(Alert.Deadline);
    // The long text's lines end in "\r\n"; a lone '\r' or '\n' ends one too.
    std::vector<std::string> Lines;
    std::string Line;
    bool More = false;
    auto EndLine = [&] {
        // Lines of only spaces and tabs are dropped and do not count toward the three shown.
        if (!Blank(Line)) {
            if (Lines.size() < NoticeLongTextLines)
                Lines.push_back(Line);
            else
                More = true;
        }
        Line.clear();
    };
    for (std::size_t i = 0; i < Alert.LongText.size(); ++i) {
        const char C = Alert.LongText[i];
        if (C == '\r' || C == '\n') {
            // A "\r\n" pair ends one line, not two. Example: "a\r\nb\n\nc" gives lines a, b and c,
            // the empty one dropped.
            if (C == '\r' && i + 1 < Alert.LongText.size() && Alert.LongText[i + 1] == '\n')
                ++i;
            EndLine();
        } else {
            Line += C;
        }
    }
    // Ends the last line, which has no terminator of its own.
    EndLine();
    for (const std::string& L : Lines)
        Notice.Body += "\n" + L;
    if (More)
        Notice.Body += "\n\xe2\x80\xa6";   // …
    return Notice;
}

std::string WaitingTrayHint(const std::string& Hint, std::size_t Waiting)
{
    if (Waiting == 0)
        return Hint;
    const std::string Count = Waiting == 1 ? std::string("1 reminder is waiting")
                                           : std::to_string(Waiting) + " reminders are waiting";
    // Example: Waiting 3 and hint "Next: x" gives "Next: x", a line break, then "3 reminders are
    // waiting".
    return Hint.empty() ? Count : Hint + "\n" + Count;
}
