// The reminder timer's schedule and the reminders that wait, on a real main
// window with the test's clock: ticks aimed at whole seconds and at pending
// deadlines, the clock bar in step with the rows; a reminder due while the
// window is hidden posts one notice, marks the tray and waits in the file
// beside the task file; it survives the tray's Exit, a termination signal,
// the close's own pass, the end of the program while boxes show, and a
// crash, and comes back once at the next start.
#include "alert_flow_fixture.h"

#include "clock_bar.h"
#include "datetime.h"
#include "listview_state.h"
#include "task_file.h"
#include "tick_schedule.h"
#include "waiting_alerts.h"

#include <QFile>
#include <QSystemTrayIcon>

#include <string>
#include <vector>

namespace {

class TWaitingFlowTest : public TAlertFlowFixture {
protected:
    std::string TaskFile() const { return Dir.path().toStdString() + "/Events.dat"; }
    std::string WaitingFile() const { return WaitingAlertsPath(TaskFile()); }
    std::vector<TAlertItem> Kept() const
    {
        TLoadReport Report;
        return ReadWaitingAlerts(WaitingFile(), Report);
    }
    bool AlertPendingOnDisk(int Index) const
    {
        const CEvent Disk(Dir.path().toStdString() + "/");
        const TEventItem* Item = Disk.Item(Index);
        return Item && Item->AlertPending;
    }
    QByteArray Bytes(const std::string& Path) const
    {
        QFile File(QString::fromStdString(Path));
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }
    void PutBytes(const std::string& Path, const QByteArray& Data) const
    {
        QFile File(QString::fromStdString(Path));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(Data);
    }
    // Ends the program as the termination signal does, then frees the window.
    void EndBySignal()
    {
        Form->TerminationRequested();
        Form.reset();
    }
    bool TrayMarked() const
    {
        return Form->RxTrayIcon1->icon().cacheKey() != Form->windowIcon().cacheKey();
    }
};

TEST_F(TWaitingFlowTest, TicksComeJustAfterWholeSecondsAndAtPendingDeadlines)
{
    // "Early" falls due 600 ms into a second, "Later" on a whole second a
    // minute on.
    WriteTasks({{"Early", Base - 1, Base + Seconds(1.6)},
                {"Later", Base - 1, NineOClock + Seconds(60)}});
    CreateForm();
    EXPECT_EQ(Form->Timer1->timerType(), Qt::PreciseTimer);
    struct Step { const char* What; TDateTime At; int Delay; };
    const Step Steps[] = {
        {"on a whole second", Base, 1000 + TickMarginMs},
        {"late in the second", Base + Seconds(0.9), 100 + TickMarginMs},
        {"the next second, with Early due 600 ms into it", Base + Seconds(1.005), 595 + TickMarginMs},
        {"just after Early's deadline: its box has come", Base + Seconds(1.605), 395 + TickMarginMs},
        {"a tick 2.3 s late", Base + Seconds(3.905), 95 + TickMarginMs},
    };
    for (const Step& S : Steps) {
        Now = S.At;
        Tick();
        EXPECT_EQ(Form->Timer1->interval(), S.Delay) << S.What;
    }
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0], BoxText("Early", Base + Seconds(1.6)));
}

TEST_F(TWaitingFlowTest, ClockBarShowsTheSecondOfTheRows)
{
    WriteTasks({{"Later", Base - 1, NineOClock, true, false, false, true}});
    CreateForm();
    Now = Base + Seconds(1.005);
    Tick();
    EXPECT_EQ(Form->RxClock1->text(), QStringLiteral("08:59:59"));
    EXPECT_EQ(TimeText(0).toStdString(), RemainingText(dfNormal, Base - 1, NineOClock, Now));
    EXPECT_EQ(TimeText(0), QStringLiteral("00:00:00"));   // under a second left
}

TEST_F(TWaitingFlowTest, DueWhileHiddenPostsOneNoticeMarksTheTrayAndWaitsInTheFile)
{
    WriteTasks({{"Dentist", Base - 1, NineOClock, true, false, false, true,
                 {"Bring the card", "Room 4"}}});
    CreateForm();
    const QString PlainHint = Form->RxTrayIcon1->toolTip();
    Form->Hide1Click();
    Now = NineOClock + Seconds(0.005);
    Tick();
    EXPECT_TRUE(Warnings.empty());
    ASSERT_EQ(Notices.size(), 1u);
    EXPECT_EQ(Notices[0].first, QStringLiteral("Dentist"));
    EXPECT_EQ(Notices[0].second.toStdString(), ShortDateText(NineOClock) + "   " +
                                                   LongTimeText(NineOClock) +
                                                   "\nBring the card\nRoom 4");
    EXPECT_TRUE(TrayMarked());
    EXPECT_EQ(Form->RxTrayIcon1->toolTip(), PlainHint + QStringLiteral("\n1 reminder is waiting"));
    ASSERT_EQ(Kept().size(), 1u);
    EXPECT_EQ(Kept()[0].ShortText, "Dentist");
    // The same alert again (a second tick, a twin): no second notice.
    Form->QueueAlert(Kept()[0].ShortText, Kept()[0].LongText, NineOClock);
    Now += Seconds(1);
    Tick();
    EXPECT_EQ(Notices.size(), 1u);

    // The notice's default action is the tray's "Show".
    Form->Show1Click();
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0], BoxText("Dentist", NineOClock));
    EXPECT_FALSE(TrayMarked());
    EXPECT_EQ(Form->RxTrayIcon1->toolTip(), PlainHint);
    EXPECT_EQ(NoticesWithdrawn, 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(WaitingFile())));
}

TEST_F(TWaitingFlowTest, ShownWindowPostsNoNotice)
{
    WriteTasks({{"Dentist", Base - 1, NineOClock}});
    CreateForm();
    Now = NineOClock + Seconds(0.005);
    Tick();
    EXPECT_EQ(Warnings.size(), 1u);
    EXPECT_TRUE(Notices.empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(WaitingFile())));
}

TEST_F(TWaitingFlowTest, KeptAcrossTheEndOfTheProgramAndShownOnceAtTheNextStart)
{
    // However the program ends while the reminder waits, the next start
    // shows its box once, and its task's alert stays cleared.
    struct Case { const char* What; std::function<void()> End; };
    const Case Cases[] = {
        {"tray Exit", [this] { Form->Exit2Click(); Form.reset(); }},
        {"termination signal", [this] { EndBySignal(); }},
        {"end of the session", [this] { Form->WMQueryEndSession(); Form->QuitRequested(); Form.reset(); }},
    };
    for (const Case& C : Cases) {
        QFile::remove(QString::fromStdString(TaskFile()));
        Warnings.clear();
        Now = Base;
        WriteTasks({{"Dentist", Base - 1, NineOClock, true, false, false, true, {"card"}}});
        CreateForm();
        Form->Hide1Click();
        Now = NineOClock + Seconds(0.005);
        Tick();
        C.End();
        EXPECT_TRUE(Warnings.empty()) << C.What;
        ASSERT_EQ(Kept().size(), 1u) << C.What;
        EXPECT_FALSE(AlertPendingOnDisk(0)) << C.What;

        Now = NineOClock + 1;
        CreateForm();
        EXPECT_TRUE(Warnings.empty()) << C.What << ": no box before the first tick";
        Tick();
        ASSERT_EQ(Warnings.size(), 1u) << C.What;
        EXPECT_EQ(Warnings[0], BoxText("Dentist", NineOClock)) << C.What;
        Now += Seconds(1);
        Tick();
        EXPECT_EQ(Warnings.size(), 1u) << C.What;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(WaitingFile()))) << C.What;
        Form.reset();
    }
}

TEST_F(TWaitingFlowTest, RaisedByTheClosesOwnPassOrTheFirstPassIsKept)
{
    // The close saves, then its pass raises an alert due since the last
    // tick; the program ends before any tick takes it.
    WriteTasks({{"Dentist", Base - 1, NineOClock}});
    CreateForm();
    Tick();
    Now = NineOClock + Seconds(0.3);
    Form->close();
    Form.reset();
    EXPECT_TRUE(Warnings.empty());
    ASSERT_EQ(Kept().size(), 1u);
    EXPECT_EQ(Kept()[0].ShortText, "Dentist");
    EXPECT_FALSE(AlertPendingOnDisk(0));

    // Due at start: the first pass raises it, and a signal ends the program
    // before the first tick.
    QFile::remove(QString::fromStdString(WaitingFile()));
    QFile::remove(QString::fromStdString(TaskFile()));
    WriteTasks({{"Gym", Base - 1, NineOClock}});
    CreateForm();
    EndBySignal();
    EXPECT_TRUE(Warnings.empty());
    ASSERT_EQ(Kept().size(), 1u);
    EXPECT_EQ(Kept()[0].ShortText, "Gym");
}

TEST_F(TWaitingFlowTest, BoxesNotYetShownWhenTheProgramEndsWaitForTheNextStart)
{
    WriteTasks({{"First", Base - 1, NineOClock}, {"Second", Base - 1, NineOClock + Seconds(1)},
                {"Third", Base - 1, NineOClock + Seconds(2)}});
    CreateForm();
    Now = NineOClock + Seconds(3);
    // The user closes the first box; the signal comes while the second is
    // open (it has been seen); the third has not been shown.
    int Boxes = 0;
    std::function<void()> Next;
    Next = [this, &Boxes, &Next] {
        if (++Boxes == 2) {
            Form->TerminationRequested();
            return;
        }
        DuringWarning = Next;
    };
    DuringWarning = Next;
    Form->Timer1Timer();
    EXPECT_EQ(Warnings.size(), 2u);
    Form.reset();
    const std::vector<TAlertItem> Waiting = Kept();
    ASSERT_EQ(Waiting.size(), 1u);
    EXPECT_EQ(Waiting[0].ShortText, "Third");
}

TEST_F(TWaitingFlowTest, AfterACrashEachReminderStillComesOnce)
{
    // A crash leaves the task file as the last save wrote it (alerts still
    // pending) beside the reminders kept waiting.
    const TDateTime WeeklyAt = NineOClock + Seconds(0.25);
    WriteTasks({{"Dentist", Base - 1, NineOClock}, {"Weekly", WeeklyAt - 7, WeeklyAt, false, true}});
    CreateForm();
    Form->Hide1Click();
    Now = NineOClock + Seconds(0.5);
    Tick();
    ASSERT_EQ(Kept().size(), 2u);
    const QByteArray Tasks = Bytes(TaskFile());
    const QByteArray Waiting = Bytes(WaitingFile());
    Form.reset();
    PutBytes(TaskFile(), Tasks);
    PutBytes(WaitingFile(), Waiting);
    ASSERT_TRUE(AlertPendingOnDisk(0));

    CreateForm();
    Tick();
    ASSERT_EQ(Warnings.size(), 2u);
    EXPECT_EQ(Warnings[0], BoxText("Dentist", NineOClock));
    EXPECT_EQ(Warnings[1], BoxText("Weekly", WeeklyAt));
    Now += Seconds(1);
    Tick();
    EXPECT_EQ(Warnings.size(), 2u);
}

TEST_F(TWaitingFlowTest, KeptRemindersComeInDeadlineOrderAndWaitWhileHidden)
{
    WriteWaitingAlerts(WaitingFile(), {TAlertItem{"Later", "", NineOClock + Seconds(5)},
                                       TAlertItem{"Sooner", "", NineOClock}});
    Now = NineOClock + 1;
    CreateForm();
    Form->Hide1Click();
    EXPECT_TRUE(TrayMarked());
    EXPECT_TRUE(Form->RxTrayIcon1->toolTip().endsWith(QStringLiteral("\n2 reminders are waiting")));
    Tick();
    EXPECT_TRUE(Warnings.empty());
    ASSERT_EQ(Notices.size(), 2u);
    EXPECT_EQ(Notices[0].first, QStringLiteral("Sooner"));
    EXPECT_EQ(Notices[1].first, QStringLiteral("Later"));
    Form->Show1Click();
    ASSERT_EQ(Warnings.size(), 2u);
    EXPECT_EQ(Warnings[0], BoxText("Sooner", NineOClock));
    EXPECT_EQ(Warnings[1], BoxText("Later", NineOClock + Seconds(5)));
}

TEST_F(TWaitingFlowTest, DamagedWaitingFileIsKeptAsideAndToldOnce)
{
    WriteTasks({{"Dentist", Base - 1, NineOClock}});
    PutBytes(WaitingFile(), QByteArray("not a list of reminders"));
    CreateForm();
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_TRUE(Warnings[0].contains(QString::fromStdString(WaitingFile())));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(WaitingFile() + ".damaged")));
    Tick();
    Now = NineOClock + Seconds(0.005);
    Tick();
    ASSERT_EQ(Warnings.size(), 2u);   // the program runs on as usual
    EXPECT_EQ(Warnings[1], BoxText("Dentist", NineOClock));
    Form.reset();
    CreateForm();
    EXPECT_EQ(Warnings.size(), 2u);   // not told again
}

}   // namespace
