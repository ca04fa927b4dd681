// The task list view on a real main window: rows, refresh against rebuild,
// overdue rows, gauges and hints, the tray hint, auto-resize, scrolling, the
// wheel and dragging the window by its body.
#include "listview_fixture.h"

#include "Gauges.h"
#include "listview_logic.h"
#include "timing.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QSystemTrayIcon>
#include <QWheelEvent>

#include <initializer_list>
#include <map>

namespace {

const TDateTime Base = EncodeDateTime(2026, 3, 2, 10, 0, 0);   // a Monday

class TListViewTest : public TFormFixture {
protected:
    void SetUp() override
    {
        TFormFixture::SetUp();
        Now = Base;
    }

    std::vector<TTaskSpec> StartedTasks(int Count)
    {
        std::vector<TTaskSpec> Tasks;
        for (int i = 0; i < Count; ++i)
            Tasks.push_back({"Task " + std::to_string(i), Base - 1, Base + 1 + i, true});
        return Tasks;
    }

    QColor LabelColour(QLabel* Label) { return Label->palette().color(QPalette::WindowText); }

    // Shows the window and lets it paint everything it has to.
    void ShowAndSettle()
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Settle();
    }
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

// Counts the paint and resize events the rows and their parts get.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(const TMainForm& Form)
    {
        for (int i = 0; i < Form.RowCount(); ++i) {
            TMyPanelCl* Row = Form.Row(i);
            for (QWidget* W : std::initializer_list<QWidget*>{Row, Row->TimeLabel(), Row->Gauge(),
                                                              Row->DescLabel()})
                W->installEventFilter(this);
        }
    }
    int Paints(const QObject* W) const { return Count(Painted, W); }
    int Resizes(const QObject* W) const { return Count(Resized, W); }
    int AllPaints(const TMyPanelCl* Row) const
    {
        return Paints(Row) + Paints(Row->TimeLabel()) + Paints(Row->Gauge())
               + Paints(Row->DescLabel());
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            ++Painted[Watched];
        else if (Event->type() == QEvent::Resize)
            ++Resized[Watched];
        return false;
    }

private:
    static int Count(const std::map<const QObject*, int>& Map, const QObject* W)
    {
        const auto It = Map.find(W);
        return It == Map.end() ? 0 : It->second;
    }
    std::map<const QObject*, int> Painted;
    std::map<const QObject*, int> Resized;
};

TEST_F(TListViewTest, OneRowPerShownTaskInListOrder)
{
    WriteTasks({{"Dentist", Base - 1, Base + 2},
                {"Later", Base + Seconds(60), Base + 3},    // starts in a minute: hidden
                {"Tax", Base - 2, Base + 5}});
    CreateForm();
    ASSERT_EQ(Form->RowCount(), 2);
    EXPECT_EQ(DescText(0), "Dentist");
    EXPECT_EQ(DescText(1), "Tax");
    EXPECT_EQ(Form->Row(0)->GetTaskIndex(), 0);
    EXPECT_EQ(Form->Row(1)->GetTaskIndex(), 2);   // the row's own task, past the hidden one
    EXPECT_EQ(TimeText(1).toStdString(), RemainingText(dfNormal, Base - 2, Base + 5, Base));
    // Rows touch each other from the top.
    EXPECT_EQ(Form->Row(1)->y(), Form->Row(0)->y() + Form->Row(0)->height());
}

TEST_F(TListViewTest, PassesRefreshInPlaceWhileTheCountHolds)
{
    WriteTasks(StartedTasks(3));
    CreateForm();
    QPointer<TMyPanelCl> First = Form->Row(0);
    const QString Before = TimeText(0);
    // A font change reaches the rows only through a rebuild.
    QFont Bigger = Form->ListFont;
    Bigger.setPointSize(Bigger.pointSize() + 4);
    Form->ListFont = Bigger;
    Now += Seconds(1);
    Form->BuildTaskList();
    FlushDeletes();
    ASSERT_FALSE(First.isNull());
    EXPECT_EQ(Form->Row(0), First.data());
    EXPECT_NE(TimeText(0), Before);
    EXPECT_NE(First->TimeLabel()->font(), Bigger);
    // A requested rebuild makes the rows anew.
    Form->RebuildRequested = true;
    Form->BuildTaskList();
    FlushDeletes();
    EXPECT_TRUE(First.isNull());
    EXPECT_FALSE(Form->RebuildRequested);
    ASSERT_EQ(Form->RowCount(), 3);
    EXPECT_EQ(Form->Row(0)->TimeLabel()->font(), Bigger);
}

TEST_F(TListViewTest, TaskStartingLaterTodayRebuildsEveryPass)
{
    // Counted (its start date is today) but not yielded until it starts.
    WriteTasks({{"Now", Base - 1, Base + 1}, {"Soon", Base + Seconds(3600), Base + 2}});
    CreateForm();
    QFont Font = Form->ListFont;
    for (int Pass = 0; Pass < 3; ++Pass) {
        Font.setPointSize(Font.pointSize() + 1);
        Form->ListFont = Font;
        Now += Seconds(1);
        Form->BuildTaskList();
        ASSERT_EQ(Form->RowCount(), 1);
        EXPECT_EQ(Form->Row(0)->TimeLabel()->font(), Font) << "pass " << Pass;
    }
    // Once it has started, the count matches and passes refresh again.
    Now = Base + Seconds(3601);
    Form->BuildTaskList();
    ASSERT_EQ(Form->RowCount(), 2);
    Form->ListFont = QFont(Font.family(), Font.pointSize() + 1);
    Now += Seconds(1);
    Form->BuildTaskList();
    EXPECT_EQ(Form->Row(0)->TimeLabel()->font(), Font);
}

TEST_F(TListViewTest, RebuiltRowsStartAfresh)
{
    // The first row's task is overdue; after a sort the same position holds
    // a task that is not, and its row must not stay red.
    WriteTasks({{"Late", Base - 1, Base - Seconds(30)}, {"Fine", Base - 1, Base + 1}});
    CreateForm();
    ASSERT_EQ(LabelColour(Form->Row(0)->TimeLabel()), QColor(Qt::red));
    ASSERT_EQ(Form->Row(0)->Gauge()->ForeColor(), QColor(255, 0, 0));
    Form->Events->Sort(true);   // Fine, Late
    Form->ClearTaskList();
    Form->BuildTaskList();
    ASSERT_EQ(DescText(0), "Fine");
    EXPECT_NE(LabelColour(Form->Row(0)->TimeLabel()), QColor(Qt::red));
    EXPECT_NE(LabelColour(Form->Row(0)->DescLabel()), QColor(Qt::red));
    EXPECT_NE(Form->Row(0)->Gauge()->ForeColor(), QColor(255, 0, 0));
    EXPECT_EQ(LabelColour(Form->Row(1)->TimeLabel()), QColor(Qt::red));
}

TEST_F(TListViewTest, OverdueRowIsRedWithAFullRedGauge)
{
    WriteTasks({{"Late", Base - 1, Base + Seconds(2), true, false, false, false},
                {"Fine", Base - 1, Base + 1}});
    CreateForm();
    TMyPanelCl* Late = Form->Row(0);
    EXPECT_NE(LabelColour(Late->TimeLabel()), QColor(Qt::red));
    Now = Base + Seconds(30);
    Form->BuildTaskList();
    EXPECT_TRUE(TimeText(0).startsWith("-"));
    EXPECT_EQ(LabelColour(Late->TimeLabel()), QColor(Qt::red));
    EXPECT_EQ(LabelColour(Late->DescLabel()), QColor(Qt::red));
    EXPECT_EQ(Late->Gauge()->ForeColor(), QColor(255, 0, 0));
    EXPECT_EQ(Late->Gauge()->Progress(), Late->Gauge()->MaxValue());
    EXPECT_NE(LabelColour(Form->Row(1)->TimeLabel()), QColor(Qt::red));
}

TEST_F(TListViewTest, StartedGaugeFollowsTheRampAndTheHintItsPercentage)
{
    WriteTasks({{"Hour", Base - Seconds(1800), Base + Seconds(1800)}});
    CreateForm();
    TGauge* Gauge = Form->Row(0)->Gauge();
    EXPECT_EQ(Gauge->MinValue(), 0);
    EXPECT_EQ(Gauge->MaxValue(), 3600);
    EXPECT_EQ(Gauge->Progress(), 1801);
    EXPECT_EQ(Gauge->ForeColor(), QColor(129, 126, 0));
    const std::string RowText = ShortDateText(Base + Seconds(1800)) + "   " +
                                LongTimeText(Base + Seconds(1800)) + "  Hour";
    EXPECT_EQ(Form->Row(0)->toolTip().toStdString(), "50% done. Task: " + RowText);
}

TEST_F(TListViewTest, NotStartedTaskKeepsItsBlueGaugeUntilItStarts)
{
    WriteTasks({{"Next week", Base + 7, Base + 8}});
    CreateForm();
    Form->Settings.ShowAllEvents = true;
    Form->BuildTaskList();
    ASSERT_EQ(Form->RowCount(), 1);
    TGauge* Gauge = Form->Row(0)->Gauge();
    EXPECT_EQ(Gauge->ForeColor(), QColor(0, 0, 255));
    EXPECT_EQ(Gauge->MaxValue(), 100);
    EXPECT_EQ(Gauge->Progress(), 0);
    EXPECT_TRUE(Form->Row(0)->toolTip().startsWith("0% done. Task: "));
    EXPECT_EQ(TimeText(0), "Task not started");
    // Started: the next pass gives the gauge the task's span, without a rebuild.
    QPointer<TMyPanelCl> Row = Form->Row(0);
    Now = Base + 7 + Seconds(10);
    Form->BuildTaskList();
    FlushDeletes();
    ASSERT_FALSE(Row.isNull());
    EXPECT_EQ(Gauge->MaxValue(), 86400);
    EXPECT_EQ(Gauge->ForeColor(), QColor(0, 255, 0));
}

TEST_F(TListViewTest, PassThatChangesNothingRepaintsNothing)
{
    WriteTasks({{"Year", Base - 1, Base + 365}});
    CreateForm();
    ShowAndSettle();
    TMyPanelCl* Row = Form->Row(0);
    const int Repaints = Row->Gauge()->RepaintCount();
    const QString Hint = Row->toolTip();
    const TPaintCounter Counter(*Form);
    Form->BuildTaskList();   // same moment: nothing changes
    Settle();
    EXPECT_EQ(Row->Gauge()->RepaintCount(), Repaints);
    EXPECT_EQ(Row->toolTip(), Hint);
    EXPECT_EQ(Counter.AllPaints(Row), 0);
}

// The tick's usual work: one task's remaining time changes every second,
// another's ("3 month") does not. Only the changed time label paints, once,
// and is not resized; the row behind it and the other parts do not paint.
TEST_F(TListViewTest, TickPaintsOnlyTheTimeLabelThatChanged)
{
    WriteTasks({{"Soon", Base - 1, Base + Seconds(7200)}, {"Later", Base - 10, Base + 100}});
    CreateForm();
    ShowAndSettle();
    for (int Pass = 0; Pass < 3; ++Pass) {
        SCOPED_TRACE(Pass);
        const TPaintCounter Counter(*Form);
        Now += Seconds(1);
        Form->BuildTaskList();
        Settle();
        TMyPanelCl* Changed = Form->Row(0);
        EXPECT_EQ(Counter.Paints(Changed->TimeLabel()), 1);
        EXPECT_EQ(Counter.AllPaints(Changed), 1);
        EXPECT_EQ(Counter.Resizes(Changed->TimeLabel()), 0);
        EXPECT_EQ(Counter.AllPaints(Form->Row(1)), 0);
    }
}

// A task that starts later today rebuilds the list every pass: rows taken up
// again for unchanged tasks paint nothing either.
TEST_F(TListViewTest, RebuildEveryPassPaintsOnlyWhatChanged)
{
    WriteTasks({{"Soon", Base - 1, Base + Seconds(7200)},
                {"Later", Base - 10, Base + 100},
                {"Not yet", Base + Seconds(3600), Base + 2},
                {"Overdue", Base - 1, Base - 0.5, true, false, false, false}});
    CreateForm();
    ShowAndSettle();
    ASSERT_EQ(Form->RowCount(), 3);   // Overdue, Soon, Later
    ASSERT_EQ(DescText(2), "Later");
    // Rows made before the window was first shown span the list area.
    EXPECT_EQ(Form->Row(2)->width(), Form->Panel1->contentsRect().width() - 2);
    QPointer<TMyPanelCl> Unchanged = Form->Row(2);
    for (int Pass = 0; Pass < 3; ++Pass) {
        SCOPED_TRACE(Pass);
        const TPaintCounter Counter(*Form);
        const int GaugeRepaints = Form->Row(2)->Gauge()->RepaintCount();
        Now += Seconds(1);
        Form->BuildTaskList();
        Settle();
        ASSERT_EQ(Form->RowCount(), 3);
        ASSERT_EQ(Form->Row(2), Unchanged.data());
        EXPECT_EQ(Counter.AllPaints(Form->Row(1)), 1);   // its time label
        EXPECT_EQ(Counter.AllPaints(Form->Row(2)), 0);
        EXPECT_EQ(Form->Row(2)->Gauge()->RepaintCount(), GaugeRepaints);
        // The overdue row stays red without being repainted.
        EXPECT_EQ(LabelColour(Form->Row(0)->TimeLabel()), QColor(Qt::red));
        EXPECT_EQ(Counter.AllPaints(Form->Row(0)), 1);   // its time label
    }
}

TEST_F(TListViewTest, TrayHintNamesTheFirstTaskAheadInEitherDirection)
{
    WriteTasks({{"Past", Base - 2, Base - 1}, {"Near", Base - 2, Base + 1}, {"Far", Base - 2, Base + 2}});
    CreateForm();
    const auto HintFor = [](const char* Short, TDateTime Deadline) {
        return QString::fromStdString(TrayHintText(ShortDateText(Deadline) + "   " +
                                                   LongTimeText(Deadline) + "  " + Short));
    };
    EXPECT_EQ(Form->RxTrayIcon1->toolTip(), HintFor("Near", Base + 1));
    Form->Events->Sort(true);   // descending: Far, Near, Past
    Form->BuildTaskList();
    EXPECT_EQ(Form->RxTrayIcon1->toolTip(), HintFor("Far", Base + 2));
    Form->Events->Sort(false);
    Form->BuildTaskList();
    EXPECT_EQ(Form->RxTrayIcon1->toolTip(), HintFor("Near", Base + 1));
    // Every deadline passed: the hint keeps its last text.
    Now = Base + 3;
    Form->BuildTaskList();
    EXPECT_EQ(Form->RxTrayIcon1->toolTip(), HintFor("Near", Base + 1));
}

int ClientHeight(TMainForm& Form) { return Form.centralWidget()->height(); }

TEST_F(TListViewTest, AutoResizeFitsTheClientHeightToTheRows)
{
    WriteTasks(StartedTasks(3));
    CreateForm();
    Form->Settings.AutoResize = true;
    Form->BuildTaskList();
    QCoreApplication::processEvents();
    // The row height follows the list font: 24 pixels for a 13-pixel label.
    const int RowHeight = Form->Row(0)->height();
    RecordProperty("RowHeight", RowHeight);
    EXPECT_EQ(RowHeight, Form->Row(0)->TimeLabel()->height() + 11);
    EXPECT_EQ(ClientHeight(*Form), 25 + 3 * RowHeight + 5);
    EXPECT_EQ(Form->minimumSize(), Form->maximumSize());   // not sizeable
    // The rows fill the list area up to its border and 5 pixels.
    EXPECT_EQ(Form->Panel1->height(), 3 * RowHeight + 5);
    // A task fewer: the window follows.
    Form->Events->Delete(2);
    Form->BuildTaskList();
    QCoreApplication::processEvents();
    EXPECT_EQ(ClientHeight(*Form), 25 + 2 * RowHeight + 5);
    Form->Settings.AutoResize = false;
    Form->BuildTaskList();
    EXPECT_NE(Form->minimumSize(), Form->maximumSize());   // sizeable again
}

TEST_F(TListViewTest, AutoResizeWithNoTaskLeavesTheClockAndFivePixels)
{
    CreateForm();
    Form->Settings.AutoResize = true;
    Form->BuildTaskList();
    QCoreApplication::processEvents();
    EXPECT_EQ(ClientHeight(*Form), 30);
}

class TScrollTest : public TListViewTest {
protected:
    int RowHeight = 0;

    // Resizes the window so that the list area holds exactly Rows rows.
    void FitRows(int Rows)
    {
        const int Extra = Rows * RowHeight - Form->Panel1->contentsRect().height();
        Form->resize(Form->width(), Form->height() + Extra);
        QCoreApplication::processEvents();
        ASSERT_EQ(Form->Panel1->contentsRect().height(), Rows * RowHeight);
    }

    void CreateWithRows(int Count)
    {
        WriteTasks(StartedTasks(Count));
        CreateForm();
        RowHeight = Form->Row(0)->height();
    }

    std::vector<bool> Visible()
    {
        std::vector<bool> V;
        for (int i = 0; i < Form->RowCount(); ++i)
            V.push_back(!Form->RowScrolledOut(i));
        return V;
    }
};

TEST_F(TScrollTest, ScrollingHidesWholeRowsAndResizingBringsThemBack)
{
    CreateWithRows(6);
    FitRows(3);
    EXPECT_FALSE(Form->ScrollBar1->isHidden());
    EXPECT_TRUE(Form->ScrollBar1->isEnabled());
    EXPECT_EQ(Form->ScrollBar1->maximum(), 3);
    EXPECT_EQ(Form->OverflowRows, 3);

    Form->ScrollBar1->setValue(3);
    EXPECT_EQ(Form->ScrollPos, 3);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, false, true, true, true}));
    EXPECT_EQ(Form->Row(3)->y(), Form->Panel1->contentsRect().top());

    // One row's height more: one hidden row comes back per resize.
    FitRows(4);
    EXPECT_EQ(Form->ScrollPos, 2);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, true, true, true, true}));
    EXPECT_EQ(Form->Row(2)->y(), Form->Panel1->contentsRect().top());
    EXPECT_EQ(Form->Row(3)->y(), Form->Row(2)->y() + RowHeight);
    FitRows(5);
    FitRows(6);
    EXPECT_EQ(Form->ScrollPos, 0);
    EXPECT_TRUE(Form->ScrollBar1->isHidden());
    EXPECT_EQ(Visible(), std::vector<bool>(6, true));
}

TEST_F(TScrollTest, ShrinkingAScrolledListKeepsEveryRowReachable)
{
    CreateWithRows(10);
    FitRows(5);
    Form->ScrollBar1->setValue(5);
    FitRows(4);
    EXPECT_EQ(Form->ScrollPos, 5);
    EXPECT_EQ(Form->ScrollBar1->maximum(), 6);
    Form->ScrollBar1->setValue(6);
    EXPECT_TRUE(!Form->Row(9)->isHidden());
    EXPECT_LE(Form->Row(9)->geometry().bottom(), Form->Panel1->contentsRect().bottom());
}

TEST_F(TScrollTest, RebuildKeepsTheScrollPosition)
{
    CreateWithRows(6);
    FitRows(3);
    Form->ScrollBar1->setValue(2);
    Form->RebuildRequested = true;
    Form->BuildTaskList();
    EXPECT_EQ(Form->ScrollPos, 2);
    EXPECT_EQ(Form->ScrollBar1->value(), 2);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, true, true, true, true}));
}

void Wheel(TMainForm& Form, int Delta)
{
    QWheelEvent Event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, Delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    Form.FormMouseWheel(&Event);
}

TEST_F(TScrollTest, WheelMovesOneRowAndStopsAtBothEnds)
{
    CreateWithRows(5);
    FitRows(3);
    ASSERT_EQ(Form->ScrollBar1->maximum(), 2);
    Wheel(*Form, 120);    // away from the user at the top: nothing
    EXPECT_EQ(Form->ScrollPos, 0);
    Wheel(*Form, -120);
    EXPECT_EQ(Form->ScrollPos, 1);
    Wheel(*Form, 240);    // anything but exactly +120 scrolls down
    EXPECT_EQ(Form->ScrollPos, 2);
    Wheel(*Form, -120);   // towards the user at the maximum: nothing
    EXPECT_EQ(Form->ScrollPos, 2);
    Wheel(*Form, 120);
    EXPECT_EQ(Form->ScrollPos, 1);
}

TEST_F(TScrollTest, WheelOverTheScrollBarMovesOneRowANotch)
{
    CreateWithRows(8);
    FitRows(3);
    ASSERT_EQ(Form->ScrollBar1->maximum(), 5);
    const QPoint At(Form->ScrollBar1->width() / 2, Form->ScrollBar1->height() / 2);
    QWheelEvent Event(At, Form->ScrollBar1->mapToGlobal(At), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Form->ScrollBar1, &Event);
    EXPECT_EQ(Form->ScrollPos, 1);
    EXPECT_EQ(Form->ScrollBar1->value(), 1);
}

TEST_F(TScrollTest, WheelDoesNothingWithoutTheScrollBar)
{
    CreateWithRows(3);
    FitRows(4);
    Wheel(*Form, -120);
    EXPECT_EQ(Form->ScrollPos, 0);
    EXPECT_EQ(Form->ScrollBar1->value(), 0);
}

class TDragTest : public TListViewTest {};

TEST_F(TDragTest, WindowNearTheTopSnapsAndLeavesPastTenPixels)
{
    CreateForm();
    Form->MoveWindow(300, 200);
    Form->MoveWindow(300, 200);
    ASSERT_EQ(Form->Top(), 200);
    Cursor = {400, 300};
    Form->FormMouseMove(Qt::NoButton);
    Cursor = {400, 105};   // drag up until 5 px from the top
    Form->FormMouseMove(Qt::LeftButton);
    Cursor = {400, 94};
    Form->FormMouseMove(Qt::LeftButton);
    ASSERT_EQ(Form->Top(), 0);   // snapped
    // The docked drag takes its anchor here.
    Form->FormMouseUp();
    Cursor = {400, 94};
    Form->FormMouseMove(Qt::LeftButton);
    Cursor = {400, 104};   // 10 px below the anchor: stays
    Form->FormMouseMove(Qt::LeftButton);
    EXPECT_EQ(Form->Top(), 0);
    Cursor = {400, 105};   // 11 px: leaves the edge
    Form->FormMouseMove(Qt::LeftButton);
    EXPECT_EQ(Form->Top(), 11);
}

TEST_F(TDragTest, FirstMoveAfterAMenuNeverMovesTheWindow)
{
    CreateForm();
    Form->MoveWindow(300, 200);
    Cursor = {400, 300};
    Form->FormMouseMove(Qt::NoButton);
    Form->WMInitMenu();
    Cursor = {450, 350};
    Form->FormMouseMove(Qt::LeftButton);
    EXPECT_EQ(Form->Left(), 300);
    EXPECT_EQ(Form->Top(), 200);
    EXPECT_FALSE(Form->DragBlocked);
    Cursor = {460, 355};
    Form->FormMouseMove(Qt::LeftButton);
    EXPECT_EQ(Form->Left(), 310);
    EXPECT_EQ(Form->Top(), 205);
}

}  // namespace
