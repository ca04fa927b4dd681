// The reminders that wait: which they are, the desktop notice of one, and
// the tray hint that counts them.
#include "waiting_logic.h"

#include "datetime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every case's deadline. Adding a whole number gives a later day: Nine + 7 reads as a week later
// in the crash test, and Nine + 1 is the next day.
const TDateTime Nine = EncodeDateTime(2026, 3, 2, 9, 0, 0);

// Builds an alert that defaults to the deadline Nine and an empty long text. Cases then differ
// only in what they name, and two alerts with the same arguments are twins.
TAlertItem Alert(const std::string& Short, TDateTime Deadline = Nine, const std::string& Long = "")
{
    return TAlertItem{Short, Long, Deadline};
}

// Keeps only the short texts, in order. A mismatch then prints as a plain list of strings.
std::vector<std::string> Shorts(const std::vector<TAlertItem>& Alerts)
{
    std::vector<std::string> Out;
    for (const TAlertItem& A : Alerts)
        Out.push_back(A.ShortText);
    return Out;
}

// The result starts with the pending alerts from index Shown onward, then the taken ones, and each
// alert appears once.
TEST(WaitingAlerts, PendingNotYetShownThenTakenNotYetQueuedEachOnce)
{
    const std::vector<TAlertItem> Pending{Alert("A"), Alert("B"), Alert("C")};
    struct Case {
        const char* What;
        std::size_t Shown;
        std::vector<TAlertItem> NotQueued;
        std::vector<std::string> Want;
    };
    // Trace of the fifth case. Shown 1 leaves B and C. D is added. B is a twin of the waiting B
    // and is dropped. The second D is a twin of the D just added and is dropped. B at Nine + 1 has
    // another deadline and stays. A twin of an alert already shown (A in the last case) is kept. A
    // Shown count past the end takes no pending alert.
    const Case Cases[] = {
        {"nothing shown, nothing else taken", 0, {}, {"A", "B", "C"}},
        {"the first box closed", 1, {}, {"B", "C"}},
        {"all shown", 3, {}, {}},
        {"shown count past the end", 5, {Alert("D")}, {"D"}},
        {"taken ones follow, a twin of a pending one once",
         1, {Alert("D"), Alert("B"), Alert("D"), Alert("B", Nine + 1)}, {"B", "C", "D", "B"}},
        {"a twin of a shown one waits again", 2, {Alert("A")}, {"C", "A"}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Shorts(WaitingAlertsList(Pending, C.Shown, C.NotQueued)), C.Want) << C.What;
}

TEST(WaitingAlerts, AlertsRaisedAgainAfterACrashAreDropped)
{
    // Kept waiting across the restart: "Dentist" (long text cut as kept).
    const std::string Long(300, 'x');
    // The known copy holds only the first 255 characters of the long text. The taken twin with the
    // full 300 characters must still count as the same alert.
    const std::vector<TAlertItem> Known{Alert("Dentist", Nine, Long.substr(0, 255))};
    std::vector<TAlertItem> Taken{Alert("Dentist", Nine, Long), Alert("Dentist", Nine + 7),
                                  Alert("Gym", Nine, Long)};
    // Filters Taken in place. The two survivors keep their order.
    DropKnownAlerts(Taken, Known);
    ASSERT_EQ(Taken.size(), 2u);
    EXPECT_EQ(Taken[0].Deadline, Nine + 7);   // a week later: its own alert
    EXPECT_EQ(Taken[1].ShortText, "Gym");
}

TEST(WaitingAlerts, NoticeHasTheShortTextTheDeadlineAndTheFirstLines)
{
    // The first line of every expected body: the short date, three spaces, then the long time.
    const std::string When = ShortDateText(Nine) + "   " + LongTimeText(Nine);
    struct Case { const char* What; TAlertItem In; std::string Summary, Body; };
    // Line breaks may be CRLF, LF or CR. Lines that are empty or hold only spaces are skipped.
    // After three kept lines, the rest becomes a single ellipsis line. A final line break adds no
    // empty line. An empty short text falls back to a fixed title.
    const Case Cases[] = {
        {"no long text", Alert("Dentist"), "Dentist", When},
        {"lines as stored", Alert("Dentist", Nine, "Bring the card\r\nRoom 4\r\n"), "Dentist",
         When + "\nBring the card\nRoom 4"},
        {"blank lines skipped, three at most, then an ellipsis",
         Alert("Dentist", Nine, "\r\nOne\r\n  \r\nTwo\nThree\rFour\r\n"), "Dentist",
         When + "\nOne\nTwo\nThree\n\xe2\x80\xa6"},
        {"a long text cut mid-line keeps its last part", Alert("X", Nine, "One\r\nTw"), "X",
         When + "\nOne\nTw"},
        {"an empty short text still gives a title", Alert("", Nine, "Note"), "Norvella",
         When + "\nNote"},
        {"markup characters stay as they are (the notice escapes them)",
         Alert("<b>&", Nine, "a < b"), "<b>&", When + "\na < b"},
    };
    for (const Case& C : Cases) {
        const TAlertNotice Notice = AlertNoticeFor(C.In);
        EXPECT_EQ(Notice.Summary, C.Summary) << C.What;
        EXPECT_EQ(Notice.Body, C.Body) << C.What;
    }
}

TEST(WaitingAlerts, TrayHintKeepsTheNearestTaskAndCountsWaitingReminders)
{
    // A tray hint as the caller already built it. The count line is appended below it.
    const std::string Hint = "Norvella. Nearest task: 02.03.26   09:00:00  Dentist";
    struct Case { std::string Hint; std::size_t Waiting; std::string Want; };
    // A count of 0 leaves the hint unchanged. A count of 1 uses the singular wording. An empty
    // hint gets the count line with no leading newline, and an empty hint with no count stays
    // empty.
    const Case Cases[] = {
        {Hint, 0, Hint},
        {Hint, 1, Hint + "\n1 reminder is waiting"},
        {Hint, 3, Hint + "\n3 reminders are waiting"},
        {"", 2, "2 reminders are waiting"},
        {"", 0, ""},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(WaitingTrayHint(C.Hint, C.Waiting), C.Want) << C.Hint << " " << C.Waiting;
}

}   // namespace
