// A long list: only the rows in the list area have widgets, reused as the
// list scrolls; a row that scrolls in shows what the last pass gave its task,
// a task far down the list still falls due, the widest time text counts the
// tasks off screen, and the shown window has no wakeups beyond the reminder
// timer and the clock bar.
#include "listview_fixture.h"

#include "Gauges.h"
#include "clock_bar.h"
#include "listview_logic.h"
#include "timing.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <string>

namespace {

const TDateTime Base = EncodeDateTime(2026, 3, 2, 10, 0, 0);   // a Monday

class TLongListTest : public TFormFixture {
protected:
    void SetUp() override
    {
        TFormFixture::SetUp();
        Now = Base;
    }

    // Count started tasks; every seventh is overdue, every fifth shows its
    // time in hours.
    void CreateWithTasks(int Count)
    {
        std::vector<TTaskSpec> Tasks;
        for (int i = 0; i < Count; ++i) {
            const TDateTime Deadline = i % 7 == 3 ? Base - Seconds(60 * (i + 1)) : Base + 0.1 + i * 0.37;
            Tasks.push_back({"Task " + std::to_string(i), Base - 1 - i * 0.01, Deadline, true, false,
                             false, false});
        }
        WriteTasks(Tasks);
        CreateForm();
        for (int i = 0; i < Count; i += 5)
            Form->Events->SetDisplayFormat(i, dfHours);
        Form->ClearTaskList();
        Form->BuildTaskList();
    }

    int ShownCount() const
    {
        int Shown = 0;
        for (int i = 0; i < Form->RowCount(); ++i)
            Shown += Form->Row(i) != nullptr;
        return Shown;
    }

    QList<TMyPanelCl*> RowWidgets() const
    {
        return Form->Panel1->findChildren<TMyPanelCl*>(Qt::FindDirectChildrenOnly);
    }

    // The row at Row shows the task at Index as a pass at Now leaves it.
    void ExpectRowShowsTask(int Row, int Index, TDateTime At)
    {
        SCOPED_TRACE(::testing::Message() << "row " << Row << ", task " << Index);
        TMyPanelCl* Panel = Form->Row(Row);
        ASSERT_NE(Panel, nullptr);
        const TEventItem* Task = Form->Events->Item(Index);
        ASSERT_NE(Task, nullptr);
        EXPECT_FALSE(Panel->isHidden());
        EXPECT_EQ(Panel->GetTaskIndex(), Index);
        EXPECT_EQ(DescText(Row).toStdString(), Task->ShortText);
        const std::string Time = RemainingText(Task->DisplayFormat, Task->Start, Task->Deadline, At);
        EXPECT_EQ(TimeText(Row).toStdString(), Time);
        const QColor Ink = Panel->TimeLabel()->palette().color(QPalette::WindowText);
        EXPECT_EQ(Ink == QColor(Qt::red), IsOverdueText(Time));
        const TGaugeValues V = StartedTaskGauge(Task->Start, Task->Deadline, At);
        EXPECT_EQ(Panel->Gauge()->MaxValue(), V.Max);
        EXPECT_EQ(Panel->Gauge()->Progress(), std::min(V.Progress, V.Max));
        const TRgb C = StartedTaskColour(Task->Start, Task->Deadline, At);
        EXPECT_EQ(Panel->Gauge()->ForeColor(), QColor(C.R, C.G, C.B));
        const std::string RowText = ShortDateText(Task->Deadline) + "   " +
                                    LongTimeText(Task->Deadline) + "  " + Task->ShortText;
        EXPECT_EQ(Panel->toolTip().toStdString(),
                  RowHintText(Panel->Gauge()->PercentComplete(), RowText));
        EXPECT_EQ(Panel->y(), Form->Panel1->contentsRect().top() + (Row - Form->ScrollPos) * Panel->height());
        EXPECT_EQ(Panel->width(), Form->Panel1->contentsRect().width() - 2);
    }

    void ExpectShownRowsShowTheirTasks()
    {
        for (int Row = 0; Row < Form->RowCount(); ++Row)
            if (Form->Row(Row))
                ExpectRowShowsTask(Row, Row, Now);
    }
};

TEST_F(TLongListTest, OnlyTheRowsOnScreenHaveWidgets)
{
    CreateWithTasks(500);
    ASSERT_EQ(Form->RowCount(), 500);
    const int RowHeight = Form->Row(0)->height();
    const int Fit = (Form->Panel1->contentsRect().height() + RowHeight - 1) / RowHeight;
    EXPECT_EQ(ShownCount(), Fit);
    for (int i = 0; i < Fit; ++i)
        EXPECT_NE(Form->Row(i), nullptr) << i;
    EXPECT_EQ(Form->Row(Fit), nullptr);
    EXPECT_EQ(Form->Row(499), nullptr);
    EXPECT_FALSE(Form->RowScrolledOut(499));
    // At most one screenful more, also after ticks and a rebuild.
    for (int Pass = 0; Pass < 3; ++Pass) {
        Now += Seconds(1);
        Tick();
    }
    Form->RebuildRequested = true;
    Form->BuildTaskList();
    FlushDeletes();
    EXPECT_LE(static_cast<int>(RowWidgets().size()), 2 * Fit);
    EXPECT_EQ(Form->ScrollBar1->maximum(), 500 - Form->Panel1->contentsRect().height() / RowHeight);
    ExpectShownRowsShowTheirTasks();
}

TEST_F(TLongListTest, RowsReusedOnScrollShowTheirOwnTasks)
{
    CreateWithTasks(120);
    const int RowHeight = Form->Row(0)->height();
    const int Fit = Form->Panel1->contentsRect().height() / RowHeight;
    std::set<TMyPanelCl*> Made;
    for (TMyPanelCl* W : RowWidgets())
        Made.insert(W);
    // Scroll by one row and by jumps, both ways, with ticks between some of
    // the steps.
    for (const int Position : {1, 2, 30, 31, 29, 0, 120 - Fit, 57, 3}) {
        SCOPED_TRACE(Position);
        Form->ScrollBar1->setValue(Position);
        ASSERT_EQ(Form->ScrollPos, Position);
        for (int Row = 0; Row < Form->RowCount(); ++Row)
            ASSERT_EQ(Form->RowScrolledOut(Row), Row < Position);
        ExpectShownRowsShowTheirTasks();
        EXPECT_NE(Form->Row(Position), nullptr);
        EXPECT_EQ(Form->Row(Position - 1), nullptr);
        if (Position % 2) {
            Now += Seconds(1);
            Tick();
            ExpectShownRowsShowTheirTasks();
        }
        for (TMyPanelCl* W : RowWidgets())
            Made.insert(W);
    }
    // Widgets that went out were taken by the rows that came in: far fewer
    // than one per row were ever made.
    EXPECT_LE(static_cast<int>(Made.size()), 4 * (Fit + 1));
}

TEST_F(TLongListTest, ResizingBringsInRowsFilledFromTheirTasks)
{
    CreateWithTasks(60);
    Now += Seconds(5);
    Tick();
    Now += Seconds(5);   // between passes: the rows show the last pass
    const TDateTime LastPass = Now - Seconds(5);
    Form->resize(Form->width(), Form->height() + 200);
    QCoreApplication::processEvents();
    for (int Row = 0; Row < Form->RowCount(); ++Row)
        if (Form->Row(Row))
            ExpectRowShowsTask(Row, Row, LastPass);
    EXPECT_GT(ShownCount(), 13);
}

// An overdue once-only task off screen turns red; it comes in red, and its
// time text, gauge and hint are the last pass's.
TEST_F(TLongListTest, ARowThatTurnedRedOffScreenComesInRed)
{
    std::vector<TTaskSpec> Tasks;
    for (int i = 0; i < 80; ++i)
        Tasks.push_back({"Task " + std::to_string(i), Base - 1, Base + 1 + i, true, false, false, false});
    Tasks.push_back({"Late", Base - 1, Base + Seconds(30), true, false, false, false});
    WriteTasks(Tasks);
    CreateForm();
    Form->Events->Sort(true);   // descending: "Late" is the last row
    Form->ClearTaskList();
    Form->BuildTaskList();
    const int Late = Form->RowCount() - 1;
    ASSERT_EQ(Form->Events->Item(Late)->ShortText, "Late");
    ASSERT_EQ(Form->Row(Late), nullptr);
    Now = Base + Seconds(90);
    Tick();
    Now += Seconds(1);   // scrolled between passes
    Form->ScrollBar1->setValue(Form->ScrollBar1->maximum());
    ASSERT_NE(Form->Row(Late), nullptr);
    ExpectRowShowsTask(Late, Late, Now - Seconds(1));
    EXPECT_EQ(TimeText(Late), "- 00:01:00");
}

// A weekly task off screen rolls forward in a pass; scrolled in before the
// next pass, its row shows what that pass gave it, as a row refreshed in that
// pass would: the new time left, and the gauge and hint of the deadline just
// passed. The next pass shows the new deadline.
TEST_F(TLongListTest, ARowRolledForwardOffScreenComesInAsThePassLeftIt)
{
    std::vector<TTaskSpec> Tasks;
    for (int i = 0; i < 60; ++i)
        Tasks.push_back({"Task " + std::to_string(i), Base - 1, Base + Seconds(10), true, false, false, false});
    // Weekly on Mondays, no alert pending: due at Base + 20 s, then a week later.
    const TDateTime Old = Base + Seconds(20);
    Tasks.push_back({"Weekly", Base - 7, Old, false, true, false, false});
    WriteTasks(Tasks);
    CreateForm();
    const int Last = Form->RowCount() - 1;
    ASSERT_EQ(Form->Events->Item(Last)->ShortText, "Weekly");
    ASSERT_EQ(Form->Row(Last), nullptr);
    Now = Base + Seconds(25);
    Tick();
    ASSERT_TRUE(Warnings.empty());
    ASSERT_EQ(Form->RowCount(), Last + 1);   // refreshed in place, not rebuilt
    const TDateTime New = Form->Events->Item(Last)->Deadline;
    ASSERT_EQ(New, Base + 7 + Seconds(20));
    Form->ScrollBar1->setValue(Form->ScrollBar1->maximum());
    TMyPanelCl* Row = Form->Row(Last);
    ASSERT_NE(Row, nullptr);
    EXPECT_EQ(DescText(Last), "Weekly");
    EXPECT_EQ(TimeText(Last).toStdString(), RemainingText(dfNormal, Old, New, Now));
    EXPECT_EQ(Row->Gauge()->ForeColor(), QColor(255, 0, 0));
    EXPECT_EQ(Row->Gauge()->Progress(), Row->Gauge()->MaxValue());
    EXPECT_EQ(Row->toolTip().toStdString(),
              RowHintText(100, ShortDateText(Old) + "   " + LongTimeText(Old) + "  Weekly"));
    Now += Seconds(1);
    Tick();
    ExpectRowShowsTask(Last, Last, Now);
    EXPECT_NE(Row->Gauge()->ForeColor(), QColor(255, 0, 0));
}

TEST_F(TLongListTest, ATaskFarDownTheListStillFallsDue)
{
    std::vector<TTaskSpec> Tasks;
    for (int i = 0; i < 400; ++i)
        Tasks.push_back({"Task " + std::to_string(i), Base - 1, Base + 1 + i * 0.01, true, false, false, false});
    Tasks.push_back({"Far down", Base - 1, Base + 10 + Seconds(5)});   // alert pending
    WriteTasks(Tasks);
    CreateForm();
    const int Last = Form->RowCount() - 1;
    ASSERT_EQ(Form->Row(Last), nullptr);
    Now = Base + 10 + Seconds(6);
    Tick();
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_TRUE(Warnings[0].endsWith("\nFar down"));
    EXPECT_FALSE(Form->Events->Item(Last)->AlertPending);
}

TEST_F(TLongListTest, TheWidestTimeTextCountsTasksOffScreen)
{
    std::vector<TTaskSpec> Tasks;
    for (int i = 0; i < 100; ++i)
        Tasks.push_back({"Task " + std::to_string(i), Base - 1, Base + 2 + i * 0.001, true, false, false, false});
    // The last row: a task that has not started, shown with ShowAllEvents.
    Tasks.push_back({"Not yet", Base + 3, Base + 4, true, false, false, false});
    WriteTasks(Tasks);
    CreateForm();
    Form->Settings.ShowAllEvents = true;
    Form->BuildTaskList();
    ASSERT_EQ(Form->RowCount(), 101);
    ASSERT_EQ(Form->Row(100), nullptr);
    const QFontMetrics Metrics(Form->ListFont);
    const int Widest = Metrics.horizontalAdvance(QStringLiteral("Task not started"));
    ASSERT_GT(Widest, Metrics.horizontalAdvance(TimeText(0)));
    EXPECT_EQ(Form->TimeTextWidth, Widest);
    EXPECT_EQ(Form->Row(0)->TimeLabel()->width(), Widest + 6);
    EXPECT_EQ(Form->Row(0)->DescLabel()->x(), Widest + 18);
    Form->ScrollBar1->setValue(Form->ScrollBar1->maximum());
    ASSERT_NE(Form->Row(100), nullptr);
    EXPECT_EQ(TimeText(100), "Task not started");
    EXPECT_EQ(Form->Row(100)->TimeLabel()->width(), Widest + 6);
    EXPECT_EQ(Form->Row(100)->Gauge()->ForeColor(), QColor(0, 0, 255));
    EXPECT_TRUE(Form->Row(100)->toolTip().startsWith("0% done. Task: "));
}

TEST_F(TLongListTest, TheHotRowIsTheOneUnderThePointer)
{
    CreateWithTasks(50);
    Form->ScrollBar1->setValue(20);
    EXPECT_EQ(Form->HotRow(), nullptr);
    TMyPanelCl* Row = Form->Row(22);
    QEnterEvent Enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QCoreApplication::sendEvent(Row, &Enter);
    ASSERT_EQ(Form->HotRow(), Row);
    EXPECT_EQ(Form->HotRow()->GetTaskIndex(), 22);
}

// Counts the events of some widgets, by widget and type.
class TEventCounter : public QObject {
public:
    void Watch(QObject* W) { W->installEventFilter(this); }
    int Count(QEvent::Type Type) const
    {
        int N = 0;
        for (const auto& [Key, Value] : Counts)
            N += Key.second == Type ? Value : 0;
        return N;
    }
    int Count(const QObject* W, QEvent::Type Type) const
    {
        const auto It = Counts.find({W, Type});
        return It == Counts.end() ? 0 : It->second;
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        ++Counts[{Watched, Event->type()}];
        return false;
    }

private:
    std::map<std::pair<const QObject*, QEvent::Type>, int> Counts;
};

// A pass that changes nothing paints and lays out nothing; one where time
// texts change repaints those time labels (and gauges that move) and lays
// out nothing.
TEST_F(TLongListTest, APassLaysOutNothing)
{
    CreateWithTasks(300);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    for (const double Step : {0.0, 1.0, 1.0}) {
        SCOPED_TRACE(Step);
        TEventCounter Counter;
        Counter.Watch(Form->Panel1);
        std::map<TMyPanelCl*, QString> Before;
        for (int Row = 0; Row < Form->RowCount(); ++Row) {
            if (TMyPanelCl* Panel = Form->Row(Row)) {
                for (QWidget* W : std::initializer_list<QWidget*>{Panel, Panel->TimeLabel(),
                                                                   Panel->Gauge(), Panel->DescLabel()})
                    Counter.Watch(W);
                Before[Panel] = Panel->TimeLabel()->text();
            }
        }
        Now += Seconds(Step);
        Form->BuildTaskList();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(Counter.Count(QEvent::LayoutRequest), 0);
        EXPECT_EQ(Counter.Count(QEvent::Resize), 0);
        EXPECT_EQ(Counter.Count(QEvent::Move), 0);
        EXPECT_EQ(Counter.Count(Form->Panel1, QEvent::Paint), 0);
        int Changed = 0;
        for (const auto& [Panel, Text] : Before) {
            const bool New = Panel->TimeLabel()->text() != Text;
            Changed += New;
            EXPECT_EQ(Counter.Count(Panel->TimeLabel(), QEvent::Paint), New ? 1 : 0);
            EXPECT_EQ(Counter.Count(Panel, QEvent::Paint), 0);
            EXPECT_EQ(Counter.Count(Panel->DescLabel(), QEvent::Paint), 0);
        }
        EXPECT_EQ(Changed > 0, Step > 0);
    }
}

// While the window is up with its icon, only the reminder timer and the
// clock bar wake it; hidden to the tray, the tray watch wakes again.
TEST_F(TLongListTest, TheShownWindowWakesOnlyForTheTickAndTheClock)
{
    CreateWithTasks(10);
    // The move that showing the window made is judged once it has kept still
    // (a single shot).
    QTest::qWait(400);
    Form->Timer1->start();
    // The timers that run, by what they are: the reminder timer, the clock
    // bar's, the tray watch (every two seconds); any other by its interval.
    const auto Running = [this] {
        const QTimer* Clock = Form->RxClock1->findChild<QTimer*>();
        std::multiset<std::string> Names;
        for (QTimer* T : Form->findChildren<QTimer*>())
            if (T->isActive())
                Names.insert(T == Form->Timer1 ? "tick"
                             : T == Clock      ? "clock"
                             : T->interval() == 2000 ? "tray watch"
                                                     : std::to_string(T->interval()));
        return Names;
    };
    using TNames = std::multiset<std::string>;
    Form->CheckTray();
    EXPECT_EQ(Running(), (TNames{"clock", "tick"}));
    Form->Timer1Timer();
    EXPECT_EQ(Running(), (TNames{"clock", "tick"}));
    Form->Hide1Click();
    ASSERT_TRUE(Form->IsHiddenToTray());
    Form->Timer1Timer();
    EXPECT_EQ(Running(), (TNames{"clock", "tick", "tray watch"}));
}

}  // namespace
