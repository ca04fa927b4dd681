// The task row: its parts and their places, the gauge that follows the row's
// width, labels that size themselves to their captions, and hot tracking.
#include "myTPanel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The row's own default font, so that expected heights and widths use the same metrics the row
// does.
QFont TestFont()
{
    return DefaultListFont();
}

// A 200 by 30 row at (1, 0) inside a 300 by 200 owner, with text width 40 and task index 7.
class Row : public ::testing::Test {
protected:
    Row()
        : Owner(std::make_unique<QWidget>())
    {
        Owner->resize(300, 200);
        Panel = new TMyPanelCl(Owner.get(), 40, 7, TestFont());
        Panel->setGeometry(1, 0, 200, 30);
    }

    // A failed ASSERT here returns only from this helper, not from the calling test.
    void Show()
    {
        Owner->show();
        Panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Owner.get()));
    }

    std::unique_ptr<QWidget> Owner;
    TMyPanelCl* Panel = nullptr;   // owned by Owner
};

// children() can include objects that are not widgets, hence ASSERT_GE. The count of direct widget
// children must be exactly three.
TEST_F(Row, PartsAreTheFirstThreeChildrenInOrder)
{
    const QObjectList& Children = Panel->children();
    ASSERT_GE(Children.size(), 3);
    EXPECT_EQ(Children[0], Panel->TimeLabel());
    EXPECT_EQ(Children[1], Panel->Gauge());
    EXPECT_EQ(Children[2], Panel->DescLabel());
    EXPECT_EQ(Panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 3);
    EXPECT_EQ(Panel->GetTaskIndex(), 7);
    EXPECT_EQ(Panel->GetTextWidth(), 40);
    EXPECT_FALSE(Panel->IsHot());
}

// The time label is 46 wide, which is the text width of 40 plus 6. The gauge starts two pixels
// below the label, 2 + label height + 2, and is 3 high and 196 wide (200 - 4). The description
// starts at x 58, ten pixels past the time label's right edge at 48. Both captions start as a
// single space.
TEST_F(Row, PartsSitWhereTheTextWidthPutsThem)
{
    Show();
    const QLabel* Time = Panel->TimeLabel();
    const QLabel* Desc = Panel->DescLabel();
    const TGauge* Gauge = Panel->Gauge();
    const int LabelHeight = QFontMetrics(TestFont()).height();

    EXPECT_EQ(Time->geometry(), QRect(2, 2, 46, LabelHeight));
    EXPECT_EQ(Time->text(), " ");
    EXPECT_EQ(Time->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(Time->font(), TestFont());

    EXPECT_EQ(Gauge->geometry(), QRect(2, 2 + LabelHeight + 2, 196, 3));
    EXPECT_EQ(Gauge->ForeColor(), QColor(0, 0, 255));
    EXPECT_FALSE(Gauge->ShowText());
    EXPECT_EQ(Gauge->Kind(), gkHorizontalBar);
    EXPECT_EQ(Gauge->BorderStyle(), bsSingle);
    EXPECT_EQ(Gauge->BackColor(), QColor(Qt::white));
    EXPECT_EQ(Gauge->MinValue(), 0);
    EXPECT_EQ(Gauge->MaxValue(), 100);
    EXPECT_EQ(Gauge->Progress(), 0);

    EXPECT_EQ(Desc->pos(), QPoint(58, 2));
    EXPECT_EQ(Desc->height(), LabelHeight);
    EXPECT_EQ(Desc->text(), " ");
    EXPECT_EQ(Desc->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(Desc->font(), TestFont());
}

// The gauge follows every resize of the row at four pixels narrower. A 3-pixel row ends with width
// 0, not -1.
TEST_F(Row, GaugeStaysFourPixelsNarrowerThanTheRow)
{
    Show();
    EXPECT_EQ(Panel->Gauge()->width(), 196);
    Panel->resize(220, Panel->height());
    EXPECT_EQ(Panel->Gauge()->width(), 216);
    Panel->resize(150, Panel->height());
    EXPECT_EQ(Panel->Gauge()->width(), 146);
    Panel->resize(3, Panel->height());
    EXPECT_EQ(Panel->Gauge()->width(), 0);
}

// With the gauge at label height + 4 and 3 high, the list's stacking step is label height + 11.
// GaugeBottom gives the same bottom from the font alone.
TEST_F(Row, RowHeightFollowsTheLabelHeight)
{
    // The list stacks rows of gauge top + gauge height + 4 pixels.
    const TGauge* Gauge = Panel->Gauge();
    EXPECT_EQ(Gauge->y() + Gauge->height() + 4, Panel->TimeLabel()->height() + 11);
    QFont Big = TestFont();
    Big.setPointSize(20);
    TMyPanelCl Large(nullptr, 40, 0, Big);
    EXPECT_EQ(Large.TimeLabel()->height(), QFontMetrics(Big).height());
    EXPECT_EQ(Large.Gauge()->y(), 2 + QFontMetrics(Big).height() + 2);
    // Known before a row is made, for the list to lay out rows it has not made.
    for (const QFont& Font : {TestFont(), Big}) {
        TMyPanelCl Made(nullptr, 40, 0, Font);
        EXPECT_EQ(TMyPanelCl::GaugeBottom(Font), Made.Gauge()->y() + Made.Gauge()->height());
    }
}

// Changing the index leaves the text width, and so the layout, as it was.
TEST_F(Row, AReusedRowTakesItsNewTasksPosition)
{
    Panel->SetTaskIndex(12);
    EXPECT_EQ(Panel->GetTaskIndex(), 12);
    EXPECT_EQ(Panel->GetTextWidth(), 40);
}

// Run both before and after showing, so the auto-sizing does not wait for the row to appear. A
// width set by hand after a caption survives event processing, and the next caption shrinks the
// label again.
TEST_F(Row, LabelsSizeThemselvesToTheirCaption)
{
    for (bool Shown : {false, true}) {
        SCOPED_TRACE(Shown ? "shown" : "not yet shown");
        if (Shown)
            Show();
        QLabel* Desc = Panel->DescLabel();
        const QString Text = Shown ? "Water the plants on the balcony" : "Call the dentist";
        Desc->setText(Text);
        EXPECT_GE(Desc->width(), QFontMetrics(TestFont()).horizontalAdvance(Text));
        EXPECT_LE(Desc->width(), QFontMetrics(TestFont()).horizontalAdvance(Text) + 4);

        // A width set after the caption sticks until the next caption.
        QLabel* Time = Panel->TimeLabel();
        Time->setText("1d 02:03:04");
        Time->resize(46, Time->height());
        QApplication::processEvents();
        EXPECT_EQ(Time->width(), 46);
        Time->setText("-");
        EXPECT_LT(Time->width(), 46);
        Time->resize(46, Time->height());
        QApplication::processEvents();
        EXPECT_EQ(Time->width(), 46);
    }
}

// With auto-size off, both captions leave the time label at its laid-out 46 by Height. Turning
// auto-size back on refits it at once to the current caption "-".
TEST_F(Row, TimeLabelAutoSizeCanBeTurnedOff)
{
    Show();
    QLabel* Time = Panel->TimeLabel();
    const int Height = Time->height();
    Panel->SetTimeLabelAutoSize(false);
    Time->setText("1d 02:03:04");
    EXPECT_EQ(Time->size(), QSize(46, Height));
    Time->setText("-");
    QApplication::processEvents();
    EXPECT_EQ(Time->size(), QSize(46, Height));
    // The description label still follows its caption.
    Panel->DescLabel()->setText("Water the plants");
    EXPECT_GE(Panel->DescLabel()->width(),
              QFontMetrics(TestFont()).horizontalAdvance("Water the plants"));
    // Turned on again, the time label fits its caption at once.
    Panel->SetTimeLabelAutoSize(true);
    EXPECT_LT(Time->width(), 46);
}

// Records what the row reports, then does what the row does with it.
class HotRow : public Row {
protected:
    // The row's own handlers are copied before being replaced, so each wrapper records the report
    // and then passes it on. The row's hot tracking keeps working, and the wrapper does not call
    // itself. "?" marks a report whose sender is not the row.
    HotRow()
    {
        auto Enter = Panel->OnMouseEnter;
        auto Leave = Panel->OnMouseLeave;
        Panel->OnMouseEnter = [this, Enter](TMeTPanel* Sender) {
            Reports += Sender == Panel ? "E" : "?";
            Enter(Sender);
        };
        Panel->OnMouseLeave = [this, Leave](TMeTPanel* Sender) {
            Reports += Sender == Panel ? "L" : "?";
            Leave(Sender);
        };
    }

    // The events are delivered at once, and their positions play no part.
    static void Enter(QWidget* W)
    {
        QEnterEvent Event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(W, &Event);
    }

    static void Leave(QWidget* W)
    {
        QEvent Event(QEvent::Leave);
        QApplication::sendEvent(W, &Event);
    }

    // A sunken frame is how the row looks while it is hot.
    bool LooksPressed() const { return Panel->frameShadow() == QFrame::Sunken; }

    std::string Reports;
};

// Moving between the row and one of its parts is reported as L then E, with the row as sender, and
// the row stays hot through each step. A move between two parts gives LELE.
TEST_F(HotRow, HotWhileThePointerIsOverTheRowOrAnyPart)
{
    EXPECT_EQ(Panel->frameShadow(), QFrame::Raised);
    EXPECT_EQ(Panel->frameShape(), QFrame::Panel);
    EXPECT_EQ(Panel->lineWidth(), 1);

    // Each step is what the toolkit delivers when the pointer moves so.
    struct Step {
        const char* Move;
        std::function<void()> Deliver;
        const char* Reports;
    };
    QWidget* Time = Panel->TimeLabel();
    QWidget* Gauge = Panel->Gauge();
    QWidget* Desc = Panel->DescLabel();
    const Step Steps[] = {
        {"onto the row", [&] { Enter(Panel); }, "E"},
        {"row to description", [&] { Enter(Desc); }, "LE"},
        {"description to row", [&] { Leave(Desc); }, "LE"},
        {"row to gauge", [&] { Enter(Gauge); }, "LE"},
        {"gauge to time label", [&] { Leave(Gauge); Enter(Time); }, "LELE"},
    };
    for (const Step& S : Steps) {
        SCOPED_TRACE(S.Move);
        Reports.clear();
        S.Deliver();
        EXPECT_EQ(Reports, S.Reports);
        EXPECT_TRUE(Panel->IsHot());
        EXPECT_TRUE(LooksPressed());
    }
    // Off the row from the time label: the label's leave, then the row's.
    Leave(Time);
    Leave(Panel);
    EXPECT_FALSE(Panel->IsHot());
    EXPECT_FALSE(LooksPressed());

    // Straight from outside onto a part.
    Enter(Panel);
    Enter(Desc);
    EXPECT_TRUE(Panel->IsHot());
    Leave(Desc);
    Leave(Panel);
    EXPECT_FALSE(Panel->IsHot());
    EXPECT_FALSE(LooksPressed());
}

// ClearHot drops the hot flag but leaves the frame sunken until the real leave arrives.
TEST_F(HotRow, ClearHotLeavesTheRowPressedIn)
{
    Enter(Panel);
    Panel->ClearHot();
    EXPECT_FALSE(Panel->IsHot());
    EXPECT_TRUE(LooksPressed());
    Leave(Panel);
    EXPECT_FALSE(Panel->IsHot());
    EXPECT_FALSE(LooksPressed());
}

// The cursor is parked away from the window before it is shown, so showing it sends no enter.
// childAt confirms that each target point lies over the intended widget before the moves are
// judged.
TEST_F(HotRow, FollowsTheRealPointer)
{
    QCursor::setPos(1000, 1000);   // not over the window when it shows
    QApplication::processEvents();
    Owner->move(0, 0);
    Show();
    const QPoint Outside(250, 150);
    const QPoint OverRow = Panel->mapTo(Owner.get(), QPoint(150, 26));
    const QPoint OverDesc = Panel->DescLabel()->mapTo(Owner.get(), QPoint(1, 1));
    const QPoint OverGauge = Panel->Gauge()->mapTo(Owner.get(), QPoint(5, 1));
    ASSERT_EQ(Owner->childAt(OverRow), Panel);
    ASSERT_EQ(Owner->childAt(OverDesc), Panel->DescLabel());
    ASSERT_EQ(Owner->childAt(OverGauge), Panel->Gauge());

    QTest::mouseMove(Owner.get(), Outside);
    EXPECT_FALSE(Panel->IsHot());
    QTest::mouseMove(Owner.get(), OverRow);
    EXPECT_TRUE(Panel->IsHot());
    QTest::mouseMove(Owner.get(), OverDesc);
    EXPECT_TRUE(Panel->IsHot());
    QTest::mouseMove(Owner.get(), OverRow);
    EXPECT_TRUE(Panel->IsHot());
    QTest::mouseMove(Owner.get(), OverGauge);
    EXPECT_TRUE(Panel->IsHot());
    EXPECT_TRUE(LooksPressed());
    QTest::mouseMove(Owner.get(), Outside);
    EXPECT_FALSE(Panel->IsHot());
    EXPECT_FALSE(LooksPressed());
    QTest::mouseMove(Owner.get(), OverDesc);
    EXPECT_TRUE(Panel->IsHot());
    QTest::mouseMove(Owner.get(), Outside);
    EXPECT_FALSE(Panel->IsHot());
}

// The base panel starts raised and passes itself as Sender. Once both handlers are set to nullptr,
// the same events must be dropped without a crash.
TEST(MeTPanel, ReportsEnterAndLeaveWithItselfAsSender)
{
    TMeTPanel Panel;
    EXPECT_EQ(Panel.frameShadow(), QFrame::Raised);
    std::string Reports;
    TMeTPanel* Seen = nullptr;
    Panel.OnMouseEnter = [&](TMeTPanel* Sender) { Reports += "E"; Seen = Sender; };
    Panel.OnMouseLeave = [&](TMeTPanel* Sender) { Reports += "L"; Seen = Sender; };
    QEnterEvent Enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&Panel, &Enter);
    EXPECT_EQ(Seen, &Panel);
    QEvent Leave(QEvent::Leave);
    QApplication::sendEvent(&Panel, &Leave);
    EXPECT_EQ(Reports, "EL");

    // Without handlers the notifications are simply dropped.
    Panel.OnMouseEnter = nullptr;
    Panel.OnMouseLeave = nullptr;
    QApplication::sendEvent(&Panel, &Enter);
    QApplication::sendEvent(&Panel, &Leave);
}

// A non-empty family from QFontInfo shows that the font resolves to a real font on this platform.
TEST(ListFont, EightPointSansSerif)
{
    const QFont Font = DefaultListFont();
    EXPECT_EQ(Font.pointSize(), 8);
    EXPECT_FALSE(QFontInfo(Font).family().isEmpty());
}

} // namespace
