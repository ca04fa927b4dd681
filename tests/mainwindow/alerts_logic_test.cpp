// The pending alerts: the duplicate rule, the box text and the window states.
#include "alerts_logic.h"

#include "datetime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// AddPendingAlert returns whether it queued the item, and refuses only an item whose short text,
// long text and deadline all equal one already pending. The seed is taken and its exact twin
// refused. A changed letter case, a dropped "\r\n" or a deadline half a millisecond later each
// count as new.
TEST(AlertsQueue, DuplicateNeedsTheSameDeadlineAndBothTexts)
{
    const TDateTime D = EncodeDateTime(2026, 3, 2, 9, 0, 0);
    std::vector<TAlertItem> Pending;
    EXPECT_TRUE(AddPendingAlert(Pending, "Dentist", "Bring card\r\n", D));
    struct Case { std::string Short, Long; TDateTime Deadline; bool Added; };
    const Case Cases[] = {
        {"Dentist", "Bring card\r\n", D, false},
        {"dentist", "Bring card\r\n", D, true},              // case-sensitive
        {"Dentist", "Bring card", D, true},
        {"Dentist", "Bring card\r\n", D + OneMillisecond / 2, true},  // plain equality
    };
    for (const Case& C : Cases)
        EXPECT_EQ(AddPendingAlert(Pending, C.Short, C.Long, C.Deadline), C.Added) << C.Short << "|" << C.Long;
    // The seed plus the three accepted cases; the refused twin adds nothing.
    EXPECT_EQ(Pending.size(), 4u);
}

// Stored texts are cut: 60 ASCII letters keep 50, and 300 two-byte characters keep 255 whole
// characters, which is 510 bytes. The same overlong pair is then refused, so the duplicate check
// compares against the cut texts.
TEST(AlertsQueue, TextsAreCutAndOverlongTwinsStillMatch)
{
    const TDateTime D = EncodeDateTime(2026, 3, 2, 9, 0, 0);
    std::vector<TAlertItem> Pending;
    const std::string Short(60, 'a');
    std::string Long;
    for (int i = 0; i < 300; ++i)
        Long += "\xc3\xa9";   // é, two bytes each
    ASSERT_TRUE(AddPendingAlert(Pending, Short, Long, D));
    EXPECT_EQ(Pending[0].ShortText, std::string(50, 'a'));
    EXPECT_EQ(Pending[0].LongText.size(), 510u);   // 255 characters
    EXPECT_FALSE(AddPendingAlert(Pending, Short, Long, D));
}

// The box text is the short date, three blanks, the long time, a lone carriage return and the
// short text; the long text never appears in it.
TEST(AlertsText, DateThreeBlanksTimeCarriageReturnShortText)
{
    const TAlertItem A{"Dentist", "not shown", EncodeDateTime(2026, 3, 2, 9, 5, 7)};
    const std::string Text = AlertMessageText(A);
    EXPECT_EQ(Text, ShortDateText(A.Deadline) + "   " + LongTimeText(A.Deadline) + "\rDentist");
    EXPECT_EQ(Text.find('\n'), std::string::npos);
    EXPECT_EQ(Text.find("not shown"), std::string::npos);
}

// Normal shows at once whatever the flag. Minimized waits, or restores and shows when the flag is
// set. Maximized waits either way.
TEST(AlertsWindowState, WhoShowsAndWhoWaits)
{
    struct Case { TAlertWindowState State; bool ShowOnEvent; TAlertAction Want; };
    const Case Cases[] = {
        {TAlertWindowState::Normal, false, TAlertAction::ShowNow},
        {TAlertWindowState::Normal, true, TAlertAction::ShowNow},
        {TAlertWindowState::Minimized, false, TAlertAction::Wait},
        {TAlertWindowState::Minimized, true, TAlertAction::RestoreAndShow},
        {TAlertWindowState::Maximized, false, TAlertAction::Wait},
        {TAlertWindowState::Maximized, true, TAlertAction::Wait},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(AlertActionFor(C.State, C.ShowOnEvent), C.Want);
}

}  // namespace
