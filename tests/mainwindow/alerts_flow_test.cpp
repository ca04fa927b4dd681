// The reminder timer and the alert boxes on a real main window: due while
// shown, several in one tick, hidden with and without ShowOnEventIfMinimized,
// the duplicate rule, a maximised window, boxes that overlap a tick or the
// tray's "Show", errors inside a tick, and a weekly task falling due.
#include "alert_flow_fixture.h"

#include "listview_state.h"
#include "timing.h"

#include <stdexcept>

namespace {

using TAlertFlowTest = TAlertFlowFixture;

TEST_F(TAlertFlowTest, DueWhileShownGivesOneBoxWithinATick)
{
    WriteTasks({{"Dentist", Base - 1, NineOClock, true, false, false, true, {"Bring the card"}}});
    CreateForm();
    Tick();
    EXPECT_TRUE(Warnings.empty());
    Now = NineOClock + Seconds(0.5);
    Tick();
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0], BoxText("Dentist", NineOClock));
    EXPECT_TRUE(Warnings[0].contains('\n'));
    EXPECT_FALSE(Warnings[0].contains("Bring"));   // the long text is not shown
    EXPECT_TRUE(Form->PendingAlerts.empty());
    Now += Seconds(1);
    Tick();
    EXPECT_EQ(Warnings.size(), 1u);   // once only
    EXPECT_FALSE(Form->Events->Item(0)->AlertPending);
}

TEST_F(TAlertFlowTest, TwoDueInOneTickGiveTwoBoxesInOrder)
{
    WriteTasks({{"First", Base - 1, NineOClock}, {"Second", Base - 1, NineOClock + Seconds(1)}});
    CreateForm();
    Now = NineOClock + Seconds(2);
    Tick();
    ASSERT_EQ(Warnings.size(), 2u);
    EXPECT_EQ(Warnings[0], BoxText("First", NineOClock));
    EXPECT_EQ(Warnings[1], BoxText("Second", NineOClock + Seconds(1)));
}

TEST_F(TAlertFlowTest, HiddenWindowKeepsTheAlertUntilShown)
{
    WriteTasks({{"Dentist", Base - 1, NineOClock}});
    CreateForm();
    Form->Hide1Click();
    Now = NineOClock + Seconds(1);
    Tick();
    EXPECT_TRUE(Warnings.empty());
    EXPECT_EQ(Form->PendingAlerts.size(), 1u);
    EXPECT_FALSE(Form->isVisible());
    Form->Show1Click();
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0], BoxText("Dentist", NineOClock));
    EXPECT_TRUE(Form->PendingAlerts.empty());
}

TEST_F(TAlertFlowTest, ShowOnEventBringsTheHiddenWindowBackAtOnce)
{
    WriteTasks({{"Dentist", Base - 1, NineOClock}});
    CreateForm();
    Form->Settings.ShowOnEventIfMinimized = true;
    Form->Hide1Click();
    QAction* DefaultBefore = Form->TrayDefault();
    Now = NineOClock + Seconds(1);
    Tick();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Form->FormState(), TWindowState::wsNormal);
    EXPECT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Form->TrayDefault(), DefaultBefore);   // unlike the tray's "Show"
}

TEST_F(TAlertFlowTest, SameAlertQueuedTwiceWhileHiddenShowsOnce)
{
    CreateForm();
    Form->Hide1Click();
    Form->QueueAlert("Dentist", "card\r\n", NineOClock);
    Form->QueueAlert("Dentist", "card\r\n", NineOClock);
    Form->QueueAlert("Dentist", "other\r\n", NineOClock);
    EXPECT_TRUE(Warnings.empty());
    Form->Show1Click();
    EXPECT_EQ(Warnings.size(), 2u);
}

TEST_F(TAlertFlowTest, MaximisedWindowWaitsToo)
{
    WriteTasks({{"Dentist", Base - 1, NineOClock}});
    CreateForm();
    Form->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_EQ(Form->FormState(), TWindowState::wsMaximized);
    Now = NineOClock + Seconds(1);
    Tick();
    EXPECT_TRUE(Warnings.empty());
    EXPECT_EQ(Form->PendingAlerts.size(), 1u);
}

TEST_F(TAlertFlowTest, TrayShowDuringTheBoxesShowsEachAlertOnce)
{
    WriteTasks({{"First", Base - 1, NineOClock}, {"Second", Base - 1, NineOClock + Seconds(5)}});
    CreateForm();
    Now = NineOClock + Seconds(1);
    // While the first box is open: the second falls due at a tick, and the
    // user picks "Show" in the tray.
    DuringWarning = [this] {
        Now = NineOClock + Seconds(6);
        Tick();
        Form->Show1Click();
    };
    Tick();
    ASSERT_EQ(Warnings.size(), 2u);
    EXPECT_EQ(Warnings[0], BoxText("First", NineOClock));
    EXPECT_EQ(Warnings[1], BoxText("Second", NineOClock + Seconds(5)));
    EXPECT_TRUE(Form->PendingAlerts.empty());
}

TEST_F(TAlertFlowTest, ErrorInsideATickNeverLeavesTheTimerStopped)
{
    WriteTasks({{"Dentist", Base - 1, NineOClock}});
    CreateForm();
    ClockOverride = []() -> TDateTime { throw std::runtime_error("clock broke"); };
    Form->Timer1->start();
    Form->Timer1Timer();
    EXPECT_TRUE(Form->Timer1->isActive());
    Form->Timer1Timer();
    EXPECT_TRUE(Form->Timer1->isActive());
    ASSERT_EQ(Errors.size(), 1u);   // told once, not every second
    EXPECT_TRUE(Errors[0].contains("clock broke"));
    // The clock is back: the next tick raises the alert.
    ClockOverride = nullptr;
    Now = NineOClock + Seconds(1);
    Tick();
    EXPECT_EQ(Warnings.size(), 1u);
}

TEST_F(TAlertFlowTest, PassFailingHalfWayLetsTheNextStartAtTheFirstTask)
{
    WriteTasks({{"One", Base - 1, NineOClock + 1},
                {"Two", Base - 1, NineOClock + 2},
                {"Three", Base - 1, NineOClock + 3}});
    CreateForm();
    ASSERT_EQ(Form->RowCount(), 3);
    Form->ListViewState().OnWalkItem = [](const TWalkItem& Item) {
        if (Item.Index == 1)
            throw std::runtime_error("row failed");
    };
    Now = Base + Seconds(1);
    Tick();
    ASSERT_EQ(Errors.size(), 1u);
    Form->ListViewState().OnWalkItem = nullptr;
    Now = Base + Seconds(2);
    Tick();
    ASSERT_EQ(Form->RowCount(), 3);
    for (int Row = 0; Row < 3; ++Row)
        EXPECT_EQ(TimeText(Row).toStdString(),
                  RemainingText(dfNormal, Base - 1, NineOClock + 1 + Row, Now))
            << "row " << Row;
}

TEST_F(TAlertFlowTest, AnErrorWithOneAlertDoesNotLoseTheNext)
{
    WriteTasks({{"First", Base - 1, NineOClock}, {"Second", Base - 1, NineOClock + Seconds(1)}});
    CreateForm();
    Now = NineOClock + Seconds(2);
    DuringWarning = [] { throw std::runtime_error("box failed"); };
    Tick();
    ASSERT_EQ(Errors.size(), 1u);
    ASSERT_FALSE(Warnings.empty());
    EXPECT_EQ(Warnings.back(), BoxText("Second", NineOClock + Seconds(1)));
    EXPECT_TRUE(Form->PendingAlerts.empty());
}

TEST_F(TAlertFlowTest, AlertsSortAgainAndRebuildTheRows)
{
    // The weekly task rolls a week ahead, past the other one; the sort after
    // the box puts it last.
    WriteTasks({{"Weekly", NineOClock - 7, NineOClock, false, true},
                {"Tomorrow", Base - 1, NineOClock + 1}});
    CreateForm();
    ASSERT_EQ(DescText(0), "Weekly");
    Now = NineOClock + Seconds(1);
    Tick();
    ASSERT_EQ(Warnings.size(), 1u);
    ASSERT_EQ(Form->RowCount(), 2);
    EXPECT_EQ(DescText(0), "Tomorrow");
    EXPECT_EQ(DescText(1), "Weekly");
}

TEST_F(TAlertFlowTest, WeeklyTaskFallsDueRollsForwardAndShowsItsNewTime)
{
    const TDateTime LastWeek = NineOClock - 7;
    WriteTasks({{"Standup", LastWeek, NineOClock, false, true, false, true}});
    CreateForm();
    Now = NineOClock + Seconds(1);
    Tick();
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0], BoxText("Standup", NineOClock));
    const TEventItem* Item = Form->Events->Item(0);
    ASSERT_NE(Item, nullptr);
    EXPECT_EQ(Item->Start, NineOClock);
    EXPECT_EQ(Item->Deadline, NineOClock + 7);
    EXPECT_TRUE(Item->AlertPending);
    ASSERT_EQ(Form->RowCount(), 1);
    EXPECT_EQ(TimeText(0).toStdString(), RemainingText(dfNormal, NineOClock, NineOClock + 7, Now));
    EXPECT_EQ(TimeText(0), "6 days");
    Now += Seconds(1);
    Tick();
    EXPECT_EQ(Warnings.size(), 1u);
}

TEST_F(TAlertFlowTest, KeptOccurrenceAddsARecordWithoutTouchingAMissingRow)
{
    // With ShowOld the walk keeps the passed occurrence, adds a record and
    // starts again: one pass yields more records than there are rows.
    WriteTasks({{"Standup", NineOClock - 7, NineOClock, false, true, true, true}});
    CreateForm();
    ASSERT_EQ(Form->RowCount(), 1);
    Form->Hide1Click();   // keep the boxes out of this pass
    Now = NineOClock + Seconds(1);
    Form->BuildTaskList();
    EXPECT_EQ(Form->Events->GetCount(true, Now), 2);
    EXPECT_EQ(Form->RowCount(), 1);
    Form->BuildTaskList();   // the next pass rebuilds
    EXPECT_EQ(Form->RowCount(), 2);
}

}  // namespace
