// The task commands on a list longer than its area, where only the rows in
// the area have widgets: the keyboard's row brought into view and shown as
// selected, the mark never left on a widget that shows another row, the
// context menu and the double click on rows scrolled in acting on their own
// tasks, an add that keeps the view, the tray hint from a row off screen and
// the list area growing while scrolled.
#include "listview_fixture.h"

#include "add_event.h"
#include "commands_logic.h"
#include "listview_logic.h"
#include "timing.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTest>

#include <string>
#include <vector>

namespace {

const TDateTime Base = EncodeDateTime(2026, 3, 2, 10, 0, 0);   // a Monday

class TCommandsLongListTest : public TFormFixture {
protected:
    void SetUp() override
    {
        TFormFixture::SetUp();
        Now = Base;
    }

    // Count started tasks "task 0", "task 1", ... in deadline order; the
    // first Overdue of them are past their deadlines.
    void CreateWithTasks(int Count, int Overdue = 0)
    {
        std::vector<TTaskSpec> Tasks;
        for (int i = 0; i < Count; ++i) {
            const TDateTime Deadline = i < Overdue ? Base - Seconds(60 * (Overdue - i))
                                                   : Base + 1 + i * 0.1;
            Tasks.push_back({"task " + std::to_string(i), Base - 2, Deadline, true, false, false,
                             false});
        }
        WriteTasks(Tasks);
        CreateForm();
        ASSERT_EQ(Form->RowCount(), Count);
        ASSERT_TRUE(Form->ScrollBar1->isVisible());
    }

    void Activate()
    {
        QApplication::setActiveWindow(Form.get());
        QCoreApplication::processEvents();
    }

    int RowHeight() const { return Form->Row(Form->ScrollPos)->height(); }
    // Whole rows the list area holds.
    int Fit() const { return Form->Panel1->contentsRect().height() / RowHeight(); }

    bool Selected(const TMyPanelCl* Row) const
    {
        return Row->palette().color(QPalette::Window) == Form->palette().color(QPalette::Highlight);
    }

    // The row at Index is in the list area, whole, and the only row shown as
    // selected; no other widget in the area carries the mark.
    void ExpectOnlySelected(int Index)
    {
        SCOPED_TRACE(::testing::Message() << "row " << Index);
        const TMyPanelCl* Row = Form->Row(Index);
        ASSERT_NE(Row, nullptr);
        EXPECT_TRUE(Row->isVisible());
        EXPECT_GE(Row->geometry().top(), Form->Panel1->contentsRect().top());
        EXPECT_LE(Row->geometry().bottom(), Form->Panel1->contentsRect().bottom());
        EXPECT_EQ(Row->GetTaskIndex(), Index);
        for (int i = 0; i < Form->RowCount(); ++i) {
            if (const TMyPanelCl* Other = Form->Row(i)) {
                EXPECT_EQ(Selected(Other), i == Index) << "row " << i;
            }
        }
    }

    // The description the editor opens with, as the user would see it.
    void AnswerEditor(QString& Shown)
    {
        DialogAnswer = [&Shown](QDialog& Dialog) {
            auto* Editor = dynamic_cast<TForm2*>(&Dialog);
            EXPECT_NE(Editor, nullptr);
            if (!Editor)
                return int(QDialog::Rejected);
            Shown = Editor->ShMes->text();
            Editor->CancelButton->click();
            return Editor->result();
        };
    }

    void RightClick(int Index)
    {
        TMyPanelCl* Row = Form->Row(Index);
        ASSERT_NE(Row, nullptr);
        Row->RowEnter(nullptr);
        QTest::mousePress(Row->DescLabel(), Qt::RightButton);
        QTest::mouseRelease(Row->DescLabel(), Qt::RightButton);
        Form->PopupMenu->popup(QPoint(100, 100));
        Form->PopupMenu->hide();
    }
};

TEST_F(TCommandsLongListTest, TheKeyboardBringsRowsOffScreenIntoViewShownAsSelected)
{
    CreateWithTasks(100);
    Activate();
    ExpectOnlySelected(0);
    const int InArea = Fit();
    ASSERT_EQ(Form->Row(InArea + 1), nullptr);

    // Down past the last whole row: the list scrolls by one row.
    for (int i = 0; i < InArea; ++i)
        QTest::keyClick(Form.get(), Qt::Key_Down);
    EXPECT_EQ(Form->SelectedTask, InArea);
    EXPECT_EQ(Form->ScrollPos, 1);
    ExpectOnlySelected(InArea);

    // End: the last row, which had no widget.
    QTest::keyClick(Form.get(), Qt::Key_End);
    EXPECT_EQ(Form->SelectedTask, 99);
    EXPECT_EQ(Form->ScrollPos, Form->ScrollBar1->maximum());
    EXPECT_EQ(Form->ScrollBar1->value(), Form->ScrollPos);
    ExpectOnlySelected(99);

    // Up stays in view without scrolling; Home goes back to the top.
    QTest::keyClick(Form.get(), Qt::Key_Up);
    EXPECT_EQ(Form->ScrollPos, Form->ScrollBar1->maximum());
    ExpectOnlySelected(98);
    QTest::keyClick(Form.get(), Qt::Key_Home);
    EXPECT_EQ(Form->ScrollPos, 0);
    ExpectOnlySelected(0);
    // Up from the top row goes nowhere.
    QTest::keyClick(Form.get(), Qt::Key_Up);
    ExpectOnlySelected(0);
}

// The keyboard's row scrolled out by the scroll bar leaves its widget to a
// row coming in, unmarked; scrolled back, it shows the mark again, and the
// keyboard goes on from it. A pass between changes nothing of that.
TEST_F(TCommandsLongListTest, AWidgetTakenUpByAnotherRowCarriesNoSelectionNorRed)
{
    // The first 20 tasks are overdue: their rows are red.
    CreateWithTasks(100, 20);
    Activate();
    QTest::keyClick(Form.get(), Qt::Key_Down);
    QTest::keyClick(Form.get(), Qt::Key_Down);
    ExpectOnlySelected(2);
    const QColor Red(Qt::red);
    ASSERT_EQ(Form->Row(2)->TimeLabel()->palette().color(QPalette::WindowText), Red);

    for (const int Position : {40, 41, 70}) {
        SCOPED_TRACE(Position);
        Form->ScrollBar1->setValue(Position);
        Now += Seconds(1);
        Form->BuildTaskList();
        ASSERT_EQ(Form->Row(2), nullptr);
        for (int i = 0; i < Form->RowCount(); ++i) {
            if (const TMyPanelCl* Row = Form->Row(i)) {
                EXPECT_FALSE(Selected(Row)) << "row " << i;
                EXPECT_NE(Row->TimeLabel()->palette().color(QPalette::WindowText), Red)
                    << "row " << i;
                EXPECT_NE(Row->DescLabel()->palette().color(QPalette::WindowText), Red)
                    << "row " << i;
            }
        }
    }
    EXPECT_EQ(Form->SelectedTask, 2);
    Form->ScrollBar1->setValue(0);
    ExpectOnlySelected(2);
    Form->ScrollBar1->setValue(50);
    QTest::keyClick(Form.get(), Qt::Key_Down);
    EXPECT_EQ(Form->SelectedTask, 3) << "the keyboard goes on from its row";
    EXPECT_EQ(Form->ScrollPos, 3);
    ExpectOnlySelected(3);
}

// The Menu key over a keyboard's row that has been scrolled off: the row
// comes into view and the menu acts on its task.
TEST_F(TCommandsLongListTest, TheMenuKeyBringsTheKeyboardsRowBackAndActsOnItsTask)
{
    CreateWithTasks(80);
    Form->Events->SetDisplayFormat(60, dfMonths);
    Activate();
    QTest::keyClick(Form.get(), Qt::Key_End);
    for (int i = 0; i < 19; ++i)
        QTest::keyClick(Form.get(), Qt::Key_Up);
    ASSERT_EQ(Form->SelectedTask, 60);
    Form->ScrollBar1->setValue(0);
    ASSERT_EQ(Form->Row(60), nullptr);

    QTest::keyClick(Form.get(), Qt::Key_Menu);
    EXPECT_TRUE(Form->PopupMenu->isVisible());
    ExpectOnlySelected(60);
    EXPECT_EQ(Form->SelectedTask, 60);
    EXPECT_TRUE(Form->Edit1->isEnabled());
    EXPECT_TRUE(Form->ThMonth->isChecked());
    EXPECT_FALSE(Form->ThNormal->isChecked());
    Form->PopupMenu->hide();

    QString Shown;
    AnswerEditor(Shown);
    Form->Edit1->trigger();
    EXPECT_EQ(Shown, QStringLiteral("task 60"));
}

// Rows scrolled in took widgets that showed other rows: the right click and
// the double click name the task of the row under the pointer.
TEST_F(TCommandsLongListTest, RowsScrolledInActOnTheirOwnTasks)
{
    CreateWithTasks(120);
    // The pointer over a row that then scrolls out: its widget, taken up by
    // a row coming in, is not hot and not pressed in.
    Form->Row(1)->RowEnter(nullptr);
    const TMyPanelCl* WasHot = Form->Row(1);
    Form->ScrollBar1->setValue(50);
    EXPECT_EQ(Form->HotRow(), nullptr);
    for (int i = 50; i < Form->RowCount(); ++i) {
        if (Form->Row(i) == WasHot) {
            EXPECT_EQ(WasHot->frameShadow(), QFrame::Raised) << "row " << i;
        }
    }

    RightClick(55);
    EXPECT_EQ(Form->SelectedTask, 55);
    EXPECT_TRUE(Form->Remove1->isEnabled());
    EXPECT_EQ(Form->HotRow(), nullptr) << "the menu clears the hot row";
    Form->ThDays->trigger();
    EXPECT_EQ(Form->Events->GetDisplayFormat(55), dfDays);
    EXPECT_EQ(Form->Events->GetDisplayFormat(5), dfNormal);
    EXPECT_EQ(Form->ScrollPos, 50) << "the rebuild keeps the view";
    EXPECT_EQ(Form->Row(55)->DescLabel()->text(), QStringLiteral("task 55"));

    // A double click on another row scrolled in edits that one.
    Form->ScrollBar1->setValue(90);
    QString Shown;
    AnswerEditor(Shown);
    Form->Row(97)->RowEnter(nullptr);
    QTest::mouseDClick(Form->Row(97)->DescLabel(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown, QStringLiteral("task 97"));
    EXPECT_EQ(Form->SelectedTask, 97);

    // Remove from the menu of a row scrolled in removes its task.
    Form->Row(97)->RowLeave(nullptr);
    Form->ScrollBar1->setValue(30);
    RightClick(33);
    YesNoAnswer = [] { return true; };
    Form->Remove1->trigger();
    ASSERT_EQ(Form->RowCount(), 119);
    EXPECT_EQ(Form->Events->Item(33)->ShortText, "task 34");
    EXPECT_EQ(Form->Events->Item(32)->ShortText, "task 32");
}

// Tasks added above the view, including above it among rows without
// widgets, move the view down with them; one added below leaves it. The
// list keeps widgets only for the rows in its area.
TEST_F(TCommandsLongListTest, ATaskAddedWhileScrolledKeepsTheViewWithRowsOffScreen)
{
    CreateWithTasks(300);
    Form->ScrollBar1->setValue(150);
    const int Top = Form->Row(150)->y();
    const int Widgets = static_cast<int>(
        Form->Panel1->findChildren<TMyPanelCl*>(Qt::FindDirectChildrenOnly).size());
    struct TAdded {
        const char* Text;
        double Deadline;    // days after Base
        int ScrollPos;      // afterwards
    };
    for (const TAdded& Add : {TAdded{"at the top", 0.5, 151}, TAdded{"among the rows above", 3.05, 152},
                              TAdded{"below", 25.05, 152}}) {
        SCOPED_TRACE(Add.Text);
        const QString TopTask = Form->Row(Form->ScrollPos)->DescLabel()->text();
        DialogAnswer = [&Add](QDialog& Dialog) {
            auto* Editor = dynamic_cast<TForm2*>(&Dialog);
            EXPECT_NE(Editor, nullptr);
            if (!Editor)
                return int(QDialog::Rejected);
            Editor->ShMes->setText(QString::fromUtf8(Add.Text));
            Editor->DateTime->SetValue(Base + Add.Deadline);
            Editor->DateTimePicker1->SetValue(Base + Add.Deadline);
            Editor->OkButton->click();
            return Editor->result();
        };
        Form->Add1->trigger();
        FlushDeletes();
        EXPECT_EQ(Form->ScrollPos, Add.ScrollPos);
        EXPECT_EQ(Form->ScrollBar1->value(), Form->ScrollPos);
        ASSERT_NE(Form->Row(Form->ScrollPos), nullptr);
        EXPECT_EQ(Form->Row(Form->ScrollPos)->DescLabel()->text(), TopTask);
        EXPECT_EQ(Form->Row(Form->ScrollPos)->y(), Top);
        EXPECT_EQ(Form->Row(Form->ScrollPos - 1), nullptr);
        EXPECT_LE(static_cast<int>(
                      Form->Panel1->findChildren<TMyPanelCl*>(Qt::FindDirectChildrenOnly).size()),
                  Widgets + 1);
    }
    EXPECT_EQ(Form->RowCount(), 303);
}

// The nearest task's row lies off screen below overdue ones: the tray hint
// still names it, with the line of the reminders that wait.
TEST_F(TCommandsLongListTest, TheTrayHintNamesATaskOffScreenBesideTheWaitingLine)
{
    std::vector<TTaskSpec> Tasks;
    for (int i = 0; i < 40; ++i)
        Tasks.push_back({"past " + std::to_string(i), Base - 2, Base - 1 + i * 0.001, true, false,
                         false, false});
    Tasks.push_back({"Dentist", Base - 2, Base + Seconds(30), true, false, false, true});
    Tasks.push_back({"Dinner", Base - 2, Base + 0.5, true, false, false, false});
    WriteTasks(Tasks);
    CreateForm();
    ASSERT_EQ(Form->Row(40), nullptr);
    const auto HintFor = [](const char* Short, TDateTime Deadline) {
        return QString::fromStdString(TrayHintText(ShortDateText(Deadline) + "   " +
                                                   LongTimeText(Deadline) + "  " + Short));
    };
    EXPECT_EQ(Form->RxTrayIcon1->toolTip(), HintFor("Dentist", Base + Seconds(30)));
    Form->Hide1Click();
    Now = Base + Seconds(31);
    Tick();
    EXPECT_EQ(Form->RxTrayIcon1->toolTip(),
              HintFor("Dinner", Base + 0.5) + QStringLiteral("\n1 reminder is waiting"));
    EXPECT_EQ(Form->Row(41), nullptr);
}

// The list area grows while the list is scrolled to its end: the rows above
// come back into view one by one, filled from their tasks, and the
// keyboard's row keeps its mark.
TEST_F(TCommandsLongListTest, TheListAreaGrowingWhileScrolledBringsRowsBackWithTheMark)
{
    CreateWithTasks(30);
    Activate();
    QTest::keyClick(Form.get(), Qt::Key_End);
    const int Bottom = Form->ScrollPos;
    ASSERT_GT(Bottom, 0);
    Form->resize(Form->width(), Form->height() + 3 * RowHeight());
    QCoreApplication::processEvents();
    EXPECT_LT(Form->ScrollPos, Bottom);
    EXPECT_EQ(Form->ScrollBar1->value(), Form->ScrollPos);
    for (int i = Form->ScrollPos; i < Form->RowCount(); ++i) {
        ASSERT_NE(Form->Row(i), nullptr) << i;
        EXPECT_EQ(Form->Row(i)->DescLabel()->text(),
                  QString::fromStdString("task " + std::to_string(i)));
        EXPECT_EQ(Form->Row(i)->y(),
                  Form->Panel1->contentsRect().top() + (i - Form->ScrollPos) * RowHeight());
    }
    ExpectOnlySelected(29);
}

}   // namespace
