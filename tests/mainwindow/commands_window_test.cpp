// The task commands on a real main window, with the editor, the question and
// the font dialog answered without a modal loop: the context menu's target,
// enabling and check marks; add, edit and remove saving at once; the record
// changed after a dialog being the one read; the font, the formats and
// sorting; the keyboard.
#include "listview_fixture.h"

#include "add_event.h"
#include "commands_logic.h"
#include "store_support.h"
#include "task_file.h"
#include "text_limit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <vector>

namespace {

// Every deadline and start below is an offset from Base in days: the weekly task's deadline rolls
// from Base + 0.01 to Base + 7.01 in the tests further down.
const TDateTime Base = EncodeDateTime(2026, 3, 2, 10, 0, 0);   // a Monday

// A once-only task with its alert to come (short text, deadline, start).
using store_test::OnceTask;

// Gives the short texts in list order, so a comparison checks the order of the tasks as well as
// which tasks are there.
std::vector<std::string> Texts(const CEvent& Events)
{
    std::vector<std::string> Out;
    for (const TEventItem& Item : Events.GetItems())
        Out.push_back(Item.ShortText);
    return Out;
}

// "weekly", every Monday, due just after Base (a Monday).
TEventItem MondayTaskDueNow()
{
    // Built from a once-only task and then switched to repeat by weekday, on Monday only. Its
    // deadline is 0.01 after Base, so a tick at Base + 0.02 raises its alert and moves it on a
    // week.
    TEventItem Weekly = OnceTask("weekly", Base + 0.01, Base - 7);
    Weekly.Once = false;
    Weekly.ByWeekdays = true;
    Weekly.Monday = true;
    return Weekly;
}

class TCommandsTest : public TFormFixture {
protected:
    void SetUp() override
    {
        TFormFixture::SetUp();
        // The clock is pinned after the base SetUp and before any CreateForm, so the form starts
        // at Base. Tests that loop set Now = Base again themselves.
        Now = Base;
    }

    // The tests write this file before CreateForm, and the form starts from its contents in the
    // order written. FileTexts reads the same path to see what a command saved.
    QString TaskFile() const { return Dir.path() + QStringLiteral("/Events.dat"); }

    // The tasks in this order in the file.
    void WriteInOrder(const std::vector<TEventItem>& Items)
    {
        // The form does not sort on load: the sorting tests start from an unsorted file and only
        // see it sorted after a tick.
        WriteTaskFile(TaskFile().toStdString(), Items);
    }

    // What the file holds now.
    std::vector<std::string> FileTexts() const
    {
        // The load report is ignored; only the saved texts and their order matter here.
        TLoadReport Report;
        std::vector<std::string> Out;
        for (const TEventItem& Item : ReadTaskFile(TaskFile().toStdString(), Report))
            Out.push_back(Item.ShortText);
        return Out;
    }

    // Plays the user in the editor: Act fills it in, then OK (or Cancel).
    void AnswerEditor(std::function<void(TForm2&)> Act, bool Ok = true)
    {
        // Stands in for the editor's modal run. Act and Ok are captured by value because the
        // answer is called later, from inside the command. Clicking OK or Cancel sets the dialog's
        // result, and that result is returned as the run's own result. If the dialog is not a
        // TForm2, the check fails and Rejected is returned, so the command takes its cancel path.
        DialogAnswer = [Act, Ok](QDialog& Dialog) {
            auto* Editor = dynamic_cast<TForm2*>(&Dialog);
            EXPECT_NE(Editor, nullptr);
            if (!Editor)
                return int(QDialog::Rejected);
            if (Act)
                Act(*Editor);
            (Ok ? Editor->OkButton : Editor->CancelButton)->click();
            return Editor->result();
        };
    }

    // Opens the context menu as a right click on the row does (or on the
    // empty part of the list area when Row is -1).
    void RightClick(int Row)
    {
        // A row is first made hot through RowEnter, as the mouse entering it would do, and only
        // then right-clicked on its label. The menu's target comes from that hot row.
        if (Row >= 0) {
            Form->Row(Row)->RowEnter(nullptr);
            QTest::mousePress(Form->Row(Row)->DescLabel(), Qt::RightButton);
            QTest::mouseRelease(Form->Row(Row)->DescLabel(), Qt::RightButton);
        } else {
            // A point near the bottom of Panel1's contents, which these tests expect to lie below
            // every row.
            const QPoint Empty(20, Form->Panel1->contentsRect().bottom() - 5);
            QTest::mousePress(Form->Panel1, Qt::RightButton, {}, Empty);
            QTest::mouseRelease(Form->Panel1, Qt::RightButton, {}, Empty);
        }
        // Showing the menu is what sets its items' enabling and check marks; the test of Remove
        // after the last task relies on popup alone for this. Hiding it at once keeps it from
        // staying open across assertions.
        Form->PopupMenu->popup(QPoint(100, 100));
        Form->PopupMenu->hide();
    }

    void Activate()
    {
        // Key clicks sent to the form reach it only while it is the active window. processEvents
        // delivers the activation before any keys are sent.
        QApplication::setActiveWindow(Form.get());
        QCoreApplication::processEvents();
    }

    // Maps a display format to its For this task item, in menu order. This relies on the df
    // constants equalling those positions, which is how the checks compare the index with dfDays.
    // Format must be 0 to 4, since nothing checks the range.
    QAction* ThisTaskItem(int Format) const
    {
        QAction* const Items[] = {Form->ThNormal, Form->ThHour, Form->ThDays, Form->ThMonth,
                                  Form->ThYears};
        return Items[Format];
    }
};

// ---- the menus

TEST_F(TCommandsTest, ContextMenuInItsOrderWithEditAsTheBoldDefault)
{
    // No file is written first, so the form starts with an empty list.
    CreateForm();
    QStringList Items;
    for (const QAction* Item : Form->PopupMenu->actions())
        Items << Item->text();
    EXPECT_EQ(Items, (QStringList{"Add task", "Remove task", "Edit task", "Change font",
                                  "Date-time format customizing", "Sort"}));
    EXPECT_EQ(Form->PopupMenu->defaultAction(), Form->Edit1);
    EXPECT_TRUE(Form->Edit1->font().bold());
    QStringList Formats;
    for (const QAction* Item : Form->Selecttypeshowinttime1->actions())
        Formats << Item->text();
    EXPECT_EQ(Formats, (QStringList{"For this task", "For all task's"}));
    for (QMenu* Menu : {Form->Forthistask1, Form->Foralltasks1}) {
        QStringList Five;
        for (const QAction* Item : Menu->actions())
            Five << Item->text();
        EXPECT_EQ(Five, (QStringList{"Normal", "Hours:minutes:seconds", "Day", "Month", "Years"}));
    }
    // The per-task items carry check marks for the chosen task's format. The all-task items have
    // none, since the tasks' formats may differ.
    EXPECT_TRUE(Form->ThDays->isCheckable());
    EXPECT_FALSE(Form->AllDays->isCheckable());
    EXPECT_EQ(Form->N5->text(), QStringLiteral("By ascending"));
    EXPECT_EQ(Form->N6->text(), QStringLiteral("By descending"));
    EXPECT_TRUE(Form->Add1->isEnabled());
    EXPECT_TRUE(Form->Changefont2->isEnabled());
}

TEST_F(TCommandsTest, RightClickOnTheEmptyAreaDisablesTheRowItemsAndOnARowEnablesThem)
{
    WriteInOrder({OnceTask("a", Base + 1, Base - 1), OnceTask("b", Base + 2, Base - 1)});
    CreateForm();
    // Task 1 is given a non-default format, so the right click on its row below can show the check
    // on Day.
    Form->Events->SetDisplayFormat(1, dfDays);
    RightClick(-1);
    EXPECT_FALSE(Form->Remove1->isEnabled());
    EXPECT_FALSE(Form->Edit1->isEnabled());
    EXPECT_FALSE(Form->Forthistask1->menuAction()->isEnabled());
    EXPECT_TRUE(Form->N1->isEnabled());
    EXPECT_TRUE(Form->Foralltasks1->menuAction()->isEnabled());
    // A right click on the empty area blocks dragging and leaves SelectedTask at its start value
    // of 0.
    EXPECT_TRUE(Form->DragBlocked);
    EXPECT_EQ(Form->SelectedTask, 0);

    RightClick(1);
    EXPECT_TRUE(Form->Remove1->isEnabled());
    EXPECT_TRUE(Form->Edit1->isEnabled());
    EXPECT_TRUE(Form->Forthistask1->menuAction()->isEnabled());
    EXPECT_EQ(Form->SelectedTask, 1);
    // Exactly one of the five items may be checked, the one matching task 1's format.
    for (int Format = 0; Format < 5; ++Format)
        EXPECT_EQ(ThisTaskItem(Format)->isChecked(), Format == dfDays) << Format;
    EXPECT_FALSE(Form->Row(1)->IsHot()) << "the menu clears the hot row";
}

TEST_F(TCommandsTest, ALanguageFilesTextsReachTheContextMenuAndTheEditor)
{
    // The language file sits in Dir, so CreateForm reads it. Keys it lacks keep their built-in
    // texts.
    QFile Language(Dir.path() + QStringLiteral("/language.lng"));
    ASSERT_TRUE(Language.open(QIODevice::WriteOnly));
    Language.write("[Context menu]\nEdCMnu=&Bearbeiten\nDayCMnu=Tage\n"
                   "[Add form]\nCaptionAddAddForm=Neue Aufgabe\nShortDescAddForm=Kurz\n"
                   "MonAddForm=Montag\n");
    Language.close();
    CreateForm();
    EXPECT_EQ(Form->Edit1->text(), QStringLiteral("&Bearbeiten"));
    // The single DayCMnu key names both Day items, the per-task one and the all-task one.
    EXPECT_EQ(Form->ThDays->text(), QStringLiteral("Tage"));
    EXPECT_EQ(Form->AllDays->text(), QStringLiteral("Tage"));
    QString Caption, Label, Monday, Counter;
    // The dialog is cancelled, so only its texts are read and nothing is added.
    AnswerEditor(
        [&](TForm2& Editor) {
            Caption = Editor.windowTitle();
            Label = Editor.Label2->text();
            Monday = Editor.ChBMon->text();
            Counter = Editor.Panel2->text();
        },
        false);
    Form->Add1->trigger();
    EXPECT_EQ(Caption, QStringLiteral("Norvella : Neue Aufgabe"));
    EXPECT_EQ(Label, QStringLiteral("Kurz"));
    EXPECT_EQ(Monday, QStringLiteral("Montag"));
    EXPECT_EQ(Counter, QStringLiteral("0"));
}

// ---- add, edit, remove

TEST_F(TCommandsTest, AddPutsTheTaskInTheListAndTheFileAtOnce)
{
    // A deadline of Base + 3 puts the new task, due at Base + 1, before this one.
    WriteInOrder({OnceTask("later", Base + 3, Base - 1)});
    CreateForm();
    AnswerEditor([](TForm2& Editor) {
        Editor.ShMes->setText(QStringLiteral("call the bank"));
        // Each line of the long text becomes its own entry in LongText.
        Editor.LnMes->setPlainText(QStringLiteral("about the loan\nbefore noon"));
        // The deadline is set in both pickers and so is the start. Here the start is half a day
        // before Base and the deadline one day after it.
        Editor.DateTime->SetValue(Base + 1);
        Editor.DateTimePicker1->SetValue(Base + 1);
        Editor.DTPDateStart->SetValue(Base - 0.5);
        Editor.DTPTimeStart->SetValue(Base - 0.5);
    });
    Form->Add1->trigger();
    // ASSERT rather than EXPECT, so that index 0 below is known to exist.
    ASSERT_EQ(Texts(*Form->Events), (std::vector<std::string>{"call the bank", "later"}));
    const TEventItem& Added = Form->Events->GetItems()[0];
    EXPECT_EQ(Added.LongText, (std::vector<std::string>{"about the loan", "before noon"}));
    // The deadline is still ahead of Now, so the new task waits for its alert and is not old.
    EXPECT_TRUE(Added.AlertPending);
    EXPECT_FALSE(Added.IsOld);
    EXPECT_EQ(FileTexts(), (std::vector<std::string>{"call the bank", "later"}));
    EXPECT_EQ(Form->RowCount(), 2) << "the row shows at once";
    EXPECT_EQ(DescText(0), QStringLiteral("call the bank"));

    // Cancel adds nothing and writes nothing.
    QFile::remove(TaskFile());
    AnswerEditor(nullptr, false);
    Form->Add1->trigger();
    EXPECT_EQ(Form->Events->GetItems().size(), 2u);
    EXPECT_FALSE(QFile::exists(TaskFile()));
}

TEST_F(TCommandsTest, TheContextMenusAddStopsTheTimerWhileItsDialogIsOpen)
{
    CreateForm();
    Form->Timer1->start();
    // Starts true, so the check below also fails if the editor was never shown. The second part
    // keeps the false from the first part for the same reason.
    bool TimerRan = true;
    AnswerEditor([&](TForm2&) { TimerRan = Form->Timer1->isActive(); }, false);
    // N1 is the context menu's Add. It stops Timer1 while its dialog is open and starts it again
    // afterwards.
    Form->N1->trigger();
    EXPECT_FALSE(TimerRan);
    EXPECT_TRUE(Form->Timer1->isActive()) << "started again afterwards";
    // Stopped here so it is not already running when the main menu's Add is tested. It is stopped
    // again at the end so no tick runs while the test tears down.
    Form->Timer1->stop();
    AnswerEditor([&](TForm2&) { TimerRan = Form->Timer1->isActive(); }, false);
    Form->Timer1->start();
    Form->Add1->trigger();
    EXPECT_TRUE(TimerRan) << "the main menu's add keeps it running";
    Form->Timer1->stop();
}

TEST_F(TCommandsTest, EditingADayTaskGivesItNormalAgainAndCancelChangesNothing)
{
    WriteInOrder({OnceTask("a", Base + 1, Base - 1), OnceTask("b", Base + 2, Base - 1)});
    CreateForm();
    Form->Events->SetDisplayFormat(1, dfDays);
    Form->SelectedTask = 1;

    // Cancel: the task, its place and its format stay; nothing is written.
    QFile::remove(TaskFile());
    AnswerEditor([](TForm2& Editor) { Editor.ShMes->setText(QStringLiteral("changed")); }, false);
    Form->Edit1->trigger();
    EXPECT_EQ(Texts(*Form->Events), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Form->Events->GetDisplayFormat(1), dfDays);
    EXPECT_FALSE(QFile::exists(TaskFile()));

    // OK: the values shown were the task's; the edited record is new.
    QString Shown;
    AnswerEditor([&](TForm2& Editor) {
        Shown = Editor.ShMes->text();
        EXPECT_EQ(Editor.windowTitle(), QStringLiteral("Norvella : Edit selected task"));
        EXPECT_EQ(Editor.Panel1->text(), QStringLiteral("49"));
        Editor.ShMes->setText(QStringLiteral("b, edited"));
    });
    Form->Edit1->trigger();
    EXPECT_EQ(Shown, QStringLiteral("b"));
    EXPECT_EQ(Texts(*Form->Events), (std::vector<std::string>{"a", "b, edited"}));
    // The edit replaces the record, so the task's Days format goes back to Normal and its alert is
    // pending again.
    EXPECT_EQ(Form->Events->GetDisplayFormat(1), dfNormal);
    EXPECT_TRUE(Form->Events->GetItems()[1].AlertPending);
    // "b, edited" keeps its deadline of Base + 2, so it stays after "a" and SelectedTask still
    // names it.
    EXPECT_EQ(Form->SelectedTask, 1);
    EXPECT_EQ(FileTexts(), (std::vector<std::string>{"a", "b, edited"}));
    EXPECT_EQ(DescText(1), QStringLiteral("b, edited")) << "the rows follow at once";
}

TEST_F(TCommandsTest, EditWithTheSelectedTaskPastTheEndDoesNothing)
{
    WriteInOrder({OnceTask("a", Base + 1, Base - 1)});
    CreateForm();
    // Both 3, which is past the end of a one-task list, and -1 must open no dialog at all.
    Form->SelectedTask = 3;
    Form->Edit1->trigger();
    EXPECT_EQ(Dialogs, 0) << "no dialog with undefined values";
    Form->SelectedTask = -1;
    Form->Edit1->trigger();
    EXPECT_EQ(Dialogs, 0);
}

TEST_F(TCommandsTest, RemoveAsksAndAfterTheLastTaskDeletesNothingButStillSaves)
{
    QFile Language(Dir.path() + QStringLiteral("/language.lng"));
    ASSERT_TRUE(Language.open(QIODevice::WriteOnly));
    // The question's caption and text come from the Delete task section. The fixture records a
    // question as caption and text joined by a bar.
    Language.write("[Delete task]\nCaption=Sicher?\nText=Aufgabe l\xc3\xb6schen?\n");
    Language.close();
    WriteInOrder({OnceTask("a", Base + 1, Base - 1), OnceTask("b", Base + 2, Base - 1)});
    CreateForm();
    // This makes row 1, task "b", the menu's target for both triggers below.
    RightClick(1);

    // No: nothing changes.
    YesNoAnswer = [] { return false; };
    Form->Remove1->trigger();
    ASSERT_EQ(YesNoQuestions.size(), 1);
    EXPECT_EQ(YesNoQuestions[0], QString::fromUtf8("Sicher?|Aufgabe l\xc3\xb6schen?"));
    EXPECT_EQ(Form->Events->GetItems().size(), 2u);

    YesNoAnswer = [] { return true; };
    Form->Remove1->trigger();
    EXPECT_EQ(Texts(*Form->Events), (std::vector<std::string>{"a"}));
    EXPECT_EQ(FileTexts(), (std::vector<std::string>{"a"}));
    // SelectedTask is not moved back after the delete, so it now points one past the last task.
    EXPECT_EQ(Form->SelectedTask, 1) << "now past the end";
    EXPECT_EQ(Form->RowCount(), 1);

    // The menu opened without a hot row still offers Remove; it deletes
    // nothing and saves.
    QFile::remove(TaskFile());
    // The rows were rebuilt without a hot row. Remove is still enabled and, with the question
    // answered yes, it rewrites the file even though no task is deleted.
    Form->PopupMenu->popup(QPoint(100, 100));
    Form->PopupMenu->hide();
    ASSERT_TRUE(Form->Remove1->isEnabled());
    Form->Remove1->trigger();
    EXPECT_EQ(Texts(*Form->Events), (std::vector<std::string>{"a"}));
    EXPECT_EQ(FileTexts(), (std::vector<std::string>{"a"}));
}

// A tick while the dialog or the question is open sorts the list: another
// task comes to lie at SelectedTask. The command changes the one it read.
TEST_F(TCommandsTest, ATickThatSortsWhileTheDialogIsOpenLeavesTheOtherTasksAlone)
{
    for (const bool Remove : {false, true}) {
        SCOPED_TRACE(Remove ? "remove" : "edit");
        // Not in order in the file; "due" falls due during the dialog, its
        // alert box shown, and the list is sorted afterwards.
        Now = Base;
        // The file order is late, due, mid. A tick after "due"'s deadline raises its alert, the
        // one expected warning, and sorts the list to due, mid, late.
        WriteInOrder({OnceTask("late", Base + 3, Base - 1),
                      OnceTask("due", Base + 0.01, Base - 1),
                      OnceTask("mid", Base + 2, Base - 1)});
        CreateForm();
        // Index 0 holds "late" until the tick. After the tick index 0 holds "due", so a command
        // that went by index alone would change "due" instead.
        Form->SelectedTask = 0;   // "late"
        const auto TickThatSorts = [this] {
            Now = Base + 0.02;
            Tick();
            // These ASSERTs return only from the lambda, not from the test. The check of the list
            // after the command still runs.
            ASSERT_EQ(Warnings.size(), 1u);
            ASSERT_EQ(Texts(*Form->Events), (std::vector<std::string>{"due", "mid", "late"}));
        };
        if (Remove) {
            YesNoAnswer = [&] {
                TickThatSorts();
                return true;
            };
            Form->Remove1->trigger();
            EXPECT_EQ(Texts(*Form->Events), (std::vector<std::string>{"due", "mid"}));
        } else {
            AnswerEditor([&](TForm2& Editor) {
                TickThatSorts();
                Editor.ShMes->setText(QStringLiteral("late, edited"));
            });
            Form->Edit1->trigger();
            EXPECT_EQ(Texts(*Form->Events),
                      (std::vector<std::string>{"due", "mid", "late, edited"}));
        }
        EXPECT_EQ(Warnings.size(), 1u) << "no message: the task was found";
        // The form is destroyed and the warnings cleared so that the next pass starts from the
        // file again.
        Form.reset();
        Warnings.clear();
    }
}

// The context menu does not stop the timer: a tick while it is open sorts the
// list, and the row's task comes to lie elsewhere. Its commands act on the
// task the menu was opened over.
TEST_F(TCommandsTest, ATickThatSortsWhileTheContextMenuIsOpenLeavesTheOtherTasksAlone)
{
    enum class TCommand { Edit, Remove, Format };
    for (const TCommand Command : {TCommand::Edit, TCommand::Remove, TCommand::Format}) {
        SCOPED_TRACE(static_cast<int>(Command));
        Now = Base;
        WriteInOrder({OnceTask("late", Base + 3, Base - 1),
                      OnceTask("due", Base + 0.01, Base - 1),
                      OnceTask("mid", Base + 2, Base - 1)});
        CreateForm();
        // "mid" is at index 2 when the menu opens. After the sort it is at index 1, and index 2
        // holds "late", so the expected results show which of the two the command acted on.
        RightClick(2);   // "mid"
        Now = Base + 0.02;
        Tick();   // "due" falls due, the list is sorted
        ASSERT_EQ(Texts(*Form->Events), (std::vector<std::string>{"due", "mid", "late"}));
        switch (Command) {
        case TCommand::Edit:
            AnswerEditor([](TForm2& Editor) {
                EXPECT_EQ(Editor.ShMes->text(), QStringLiteral("mid"));
                Editor.ShMes->setText(QStringLiteral("mid, edited"));
            });
            Form->Edit1->trigger();
            EXPECT_EQ(Texts(*Form->Events),
                      (std::vector<std::string>{"due", "mid, edited", "late"}));
            break;
        case TCommand::Remove:
            YesNoAnswer = [] { return true; };
            Form->Remove1->trigger();
            EXPECT_EQ(Texts(*Form->Events), (std::vector<std::string>{"due", "late"}));
            EXPECT_EQ(FileTexts(), (std::vector<std::string>{"due", "late"}));
            break;
        case TCommand::Format:
            // Only the menu's task gets Days; the check walks every task by its text, not by its
            // index.
            Form->ThDays->trigger();
            for (const TEventItem& Item : Form->Events->GetItems())
                EXPECT_EQ(Item.DisplayFormat, Item.ShortText == "mid" ? dfDays : dfNormal)
                    << Item.ShortText;
            break;
        }
        // The only warning is the alert of "due". A task the command could not find would add a
        // second one.
        EXPECT_EQ(Warnings.size(), 1u) << "the alert only";
        Form.reset();
        Warnings.clear();
    }
}

// The menu's task rolled on to its next day while the menu was open: the
// command acts on it there.
TEST_F(TCommandsTest, ATaskThatRolledOnWhileTheContextMenuWasOpenIsRemovedAtItsNextDay)
{
    Now = Base;
    WriteInOrder({MondayTaskDueNow(), OnceTask("other", Base + 2, Base - 1)});
    CreateForm();
    // The menu opens over the weekly task. The tick then raises its alert and moves its deadline
    // on to next Monday, yet Remove still finds and deletes it.
    RightClick(0);
    Now = Base + 0.02;
    Tick();   // its alert, and on to next Monday
    YesNoAnswer = [] { return true; };
    Form->Remove1->trigger();
    EXPECT_EQ(YesNoQuestions.size(), 1u);
    EXPECT_EQ(Texts(*Form->Events), (std::vector<std::string>{"other"}));
    EXPECT_EQ(Warnings.size(), 1u) << "the alert only";
}

// A task that is gone when the menu's command runs: nothing changes, and
// the user is told.
TEST_F(TCommandsTest, ATaskGoneWhenTheMenusCommandRunsChangesNothing)
{
    WriteInOrder({OnceTask("a", Base + 1, Base - 1), OnceTask("b", Base + 2, Base - 1)});
    CreateForm();
    RightClick(0);
    // Deleting the task directly leaves the menu pointing at a task that no longer exists.
    Form->Events->Delete(0);   // as another command would
    YesNoAnswer = [] { return true; };
    Form->Remove1->trigger();
    // No question is asked, and the one warning names the missing task's text in quotes.
    EXPECT_TRUE(YesNoQuestions.empty());
    EXPECT_EQ(Texts(*Form->Events), (std::vector<std::string>{"b"}));
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_TRUE(Warnings[0].contains(QStringLiteral("\"a\""))) << Warnings[0].toStdString();
}

// A weekly task that fell due and rolled on while its dialog or question was
// open: the command acts on it at its next day, and what the user typed is
// kept.
TEST_F(TCommandsTest, ATaskThatRolledOnWhileTheDialogWasOpenIsChangedAtItsNextDay)
{
    for (const bool Remove : {false, true}) {
        SCOPED_TRACE(Remove ? "remove" : "edit");
        Now = Base;
        WriteInOrder({MondayTaskDueNow(), OnceTask("other", Base + 2, Base - 1)});
        CreateForm();
        Form->SelectedTask = 0;
        // The alert of the weekly task is the one warning expected. The tick also moves its
        // deadline from Base + 0.01 to Base + 7.01.
        const auto TickThatRolls = [this] {
            Now = Base + 0.02;
            Tick();   // its alert, and on to next Monday
        };
        if (Remove) {
            YesNoAnswer = [&] {
                TickThatRolls();
                return true;
            };
            Form->Remove1->trigger();
        } else {
            AnswerEditor([&](TForm2& Editor) {
                TickThatRolls();
                Editor.ShMes->setText(QStringLiteral("weekly, edited"));
            });
            Form->Edit1->trigger();
        }
        if (Remove) {
            EXPECT_EQ(Texts(*Form->Events), (std::vector<std::string>{"other"}));
        } else {
            // The edited task keeps the rolled deadline of Base + 7.01, so it sorts after "other"
            // at Base + 2, and it waits for next Monday's alert.
            EXPECT_EQ(Texts(*Form->Events),
                      (std::vector<std::string>{"other", "weekly, edited"}));
            EXPECT_DOUBLE_EQ(Form->Events->GetItems()[1].Deadline, Base + 7.01);
            EXPECT_TRUE(Form->Events->GetItems()[1].AlertPending);
        }
        EXPECT_EQ(Warnings.size(), 1u) << "the alert only";
        // The next ticks bring no second reminder of the same day.
        Now = Base + 0.03;
        Tick();
        EXPECT_EQ(Warnings.size(), 1u);
        Form.reset();
        Warnings.clear();
    }
}

// A once-only task fell due while its dialog was open and its reminder came:
// an edit of its texts does not bring the same reminder again.
TEST_F(TCommandsTest, AnEditAcrossTheDeadlineDoesNotRemindTwice)
{
    Now = Base;
    WriteInOrder({OnceTask("once", Base + 0.01, Base - 1)});
    CreateForm();
    Form->SelectedTask = 0;
    AnswerEditor([&](TForm2& Editor) {
        // The reminder comes while the editor is open. The saved edit must not make the task due
        // and pending again for the same deadline.
        Now = Base + 0.02;
        Tick();   // its reminder
        Editor.ShMes->setText(QStringLiteral("once, edited"));
    });
    Form->Edit1->trigger();
    EXPECT_EQ(Texts(*Form->Events), (std::vector<std::string>{"once, edited"}));
    ASSERT_EQ(Warnings.size(), 1u);
    Now = Base + 0.03;
    Tick();
    EXPECT_EQ(Warnings.size(), 1u) << "no second reminder";
}

TEST_F(TCommandsTest, AFailedSaveIsToldAndTheChangeStaysInTheList)
{
    WriteInOrder({OnceTask("a", Base + 1, Base - 1)});
    CreateForm();
    // Renaming the task folder away makes the save after Add fail. The folder is renamed back
    // before any check, so the later save can succeed.
    const QString Gone = Dir.path() + QStringLiteral("-gone");
    ASSERT_TRUE(QDir().rename(Dir.path(), Gone));
    AnswerEditor([](TForm2& Editor) { Editor.ShMes->setText(QStringLiteral("b")); });
    Form->Add1->trigger();
    ASSERT_TRUE(QDir().rename(Gone, Dir.path()));
    ASSERT_EQ(Errors.size(), 1u);
    // The error says the change will be saved with the next change; the added task stays in the
    // list.
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("next change"))) << Errors[0].toStdString();
    EXPECT_EQ(Form->Events->GetItems().size(), 2u) << "nothing lost";
    // The next save takes it.
    Form->SelectedTask = 5;
    YesNoAnswer = [] { return true; };
    Form->Remove1->trigger();
    EXPECT_EQ(FileTexts().size(), 2u);
}

// ---- font, formats, sorting

TEST_F(TCommandsTest, TheFontDialogStartsFromTheLastChosenFont)
{
    WriteInOrder({OnceTask("a", Base + 1, Base - 1)});
    CreateForm();
    const QFont Designed = Form->ListFont;
    QFont Offered;
    QFont Chosen(QStringLiteral("Serif"), 14);
    // Stands in for the font dialog. It receives the offered font, may replace it, and returns
    // whether the dialog was accepted.
    FontAnswer = [&](QFont& Font) {
        Offered = Font;
        Font = Chosen;
        return true;
    };
    // Changefont2 and Changefont1 both open the font dialog; the second call shows that each
    // starts from ListFont.
    Form->Changefont2->trigger();
    EXPECT_EQ(Offered, Designed);
    EXPECT_EQ(Form->ListFont, Chosen);
    EXPECT_EQ(Form->Row(0)->DescLabel()->font(), Chosen) << "the rows are built again";
    // Cancel changes nothing, and the next dialog starts from the chosen one.
    FontAnswer = [&](QFont& Font) {
        Offered = Font;
        // The Monospace font is set but false is returned, so the form must ignore it.
        Font = QFont(QStringLiteral("Monospace"), 20);
        return false;
    };
    Form->Changefont1->trigger();
    EXPECT_EQ(Offered, Chosen);
    EXPECT_EQ(Form->ListFont, Chosen);
}

TEST_F(TCommandsTest, AFormatReachesTheFileWithTheShutdownsSave)
{
    WriteInOrder({OnceTask("a", Base + 1, Base - 1), OnceTask("b", Base + 40, Base - 1)});
    CreateForm();
    // Task "b" at Base + 40 becomes the target, so the per-task items below act on it.
    RightClick(1);
    QFile::remove(TaskFile());
    Form->ThDays->trigger();
    EXPECT_EQ(Form->Events->GetDisplayFormat(1), dfDays);
    EXPECT_EQ(Form->Events->GetDisplayFormat(0), dfNormal);
    // With Now at Base, a deadline 40 days later reads "40 days" in the Days format.
    EXPECT_EQ(TimeText(1), QStringLiteral("40 days")) << "rebuilt in the new format";
    EXPECT_FALSE(QFile::exists(TaskFile())) << "a format is not saved by itself";
    Form->AllHours->trigger();
    EXPECT_EQ(Form->Events->GetDisplayFormat(0), dfHours);
    EXPECT_EQ(Form->Events->GetDisplayFormat(1), dfHours);
    // SelectedTask is still 1 from the right click, so only "b" changes to Years.
    Form->ThYears->trigger();
    // The tray's Exit saves the list. A new form that reads the file back must show both formats.
    Form->Exit2->trigger();   // tray Exit
    Form.reset();
    CreateForm();
    EXPECT_EQ(Form->Events->GetDisplayFormat(0), dfHours);
    EXPECT_EQ(Form->Events->GetDisplayFormat(1), dfYears);
}

TEST_F(TCommandsTest, SortDescendingThenAddTheNewTaskGoesByTheAscendingRule)
{
    WriteInOrder({OnceTask("1", Base + 1, Base - 1), OnceTask("2", Base + 2, Base - 1),
                  OnceTask("3", Base + 3, Base - 1)});
    CreateForm();
    // N6 sorts by descending deadline and rebuilds the rows to match.
    Form->N6->trigger();
    EXPECT_EQ(Texts(*Form->Events), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(DescText(0), QStringLiteral("3"));
    AnswerEditor([](TForm2& Editor) {
        Editor.ShMes->setText(QStringLiteral("2.5"));
        Editor.DateTime->SetValue(Base + 2.5);
        Editor.DateTimePicker1->SetValue(Base + 2.5);
    });
    Form->Add1->trigger();
    // The new task at Base + 2.5 lands at the front of the descending list 3, 2, 1. That fits the
    // ascending rule, which puts a new task before the first task with a later deadline; here that
    // task is "3" at index 0.
    EXPECT_EQ(Texts(*Form->Events), (std::vector<std::string>{"2.5", "3", "2", "1"}));
    Form->N5->trigger();
    EXPECT_EQ(Texts(*Form->Events), (std::vector<std::string>{"1", "2", "2.5", "3"}));
    EXPECT_EQ(DescText(3), QStringLiteral("3"));
}

TEST_F(TCommandsTest, ATaskAddedWhileTheListIsScrolledKeepsTheViewWhereItWas)
{
    std::vector<TEventItem> Items;
    // Deadlines run from Base + 1 to Base + 30, so task i sits at index i.
    for (int i = 0; i < 30; ++i)
        Items.push_back(OnceTask("task " + std::to_string(i), Base + 1 + i, Base - 1));
    WriteInOrder(Items);
    CreateForm();
    // A window 300 high cannot show 30 rows, so the scroll bar appears. Its value is the index of
    // the top row in view.
    Form->resize(Form->width(), 300);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Form->ScrollBar1->isVisible());
    Form->ScrollBar1->setValue(10);
    ASSERT_EQ(Form->ScrollPos, 10);
    const int TopOfView = Form->Row(10)->y();
    // "first", due at Base + 0.5, goes to index 0, above the view, so ScrollPos rises from 10 to
    // 11. "in view", due at Base + 12.5, goes to index 13, below the top row at index 11, so
    // ScrollPos stays at 11.
    for (const auto& [Text, Deadline] : {std::pair<const char*, double>{"first", 0.5},
                                         std::pair<const char*, double>{"in view", 12.5}}) {
        SCOPED_TRACE(Text);
        const QString TopTask = DescText(Form->ScrollPos);
        AnswerEditor([&](TForm2& Editor) {
            Editor.ShMes->setText(QString::fromUtf8(Text));
            Editor.DateTime->SetValue(Base + Deadline);
            Editor.DateTimePicker1->SetValue(Base + Deadline);
        });
        Form->Add1->trigger();
        EXPECT_EQ(Form->ScrollBar1->value(), Form->ScrollPos);
        EXPECT_EQ(DescText(Form->ScrollPos), TopTask) << "the same task at the top of the view";
        EXPECT_EQ(Form->Row(Form->ScrollPos)->y(), TopOfView);
        EXPECT_TRUE(Form->Row(Form->ScrollPos)->isVisible());
    }
    EXPECT_EQ(Form->ScrollPos, 11) << "one task came in above the view";
}

// ---- mouse and keyboard

TEST_F(TCommandsTest, DoubleClickOnAnyPartOfARowEditsItsTask)
{
    WriteInOrder({OnceTask("a", Base + 1, Base - 1), OnceTask("b", Base + 2, Base - 1)});
    CreateForm();
    // The label, the gauge and the bare row widget each must open the editor for row 1.
    for (QWidget* Part : {static_cast<QWidget*>(Form->Row(1)->DescLabel()),
                          static_cast<QWidget*>(Form->Row(1)->Gauge()),
                          static_cast<QWidget*>(Form->Row(1))}) {
        QString Shown;
        AnswerEditor([&](TForm2& Editor) { Shown = Editor.ShMes->text(); }, false);
        // SelectedTask is reset to 0 on every pass, so finding 1 afterwards proves the double
        // click chose the row.
        Form->SelectedTask = 0;
        Form->Row(1)->RowEnter(nullptr);
        const int Before = Dialogs;
        QTest::mouseDClick(Part, Qt::LeftButton);
        QCoreApplication::processEvents();
        // Exactly one dialog is expected, not two, for the two clicks that make up a double click.
        EXPECT_EQ(Dialogs, Before + 1) << "one dialog for one double click";
        EXPECT_EQ(Shown, QStringLiteral("b"));
        EXPECT_EQ(Form->SelectedTask, 1);
        EXPECT_TRUE(Form->Row(1)->IsHot()) << "a double click leaves the hot flag";
    }
}

TEST_F(TCommandsTest, TheKeyboardReachesEveryCommand)
{
    WriteInOrder({OnceTask("a", Base + 1, Base - 1), OnceTask("b", Base + 2, Base - 1),
                  OnceTask("c", Base + 3, Base - 1)});
    CreateForm();
    Activate();
    const QColor Highlight = Form->palette().color(QPalette::Highlight);
    // A row shows as the keyboard's row when its background is the palette's highlight colour.
    const auto Selected = [&](int Row) {
        return Form->Row(Row)->palette().color(QPalette::Window) == Highlight;
    };
    // The first row is the keyboard's at start, and shows as selected.
    EXPECT_TRUE(Selected(0));
    EXPECT_FALSE(Selected(1));
    // Down, Down, Up moves the keyboard's row from 0 to 1, then 2, then back to 1.
    QTest::keyClick(Form.get(), Qt::Key_Down);
    QTest::keyClick(Form.get(), Qt::Key_Down);
    QTest::keyClick(Form.get(), Qt::Key_Up);
    EXPECT_EQ(Form->SelectedTask, 1);
    EXPECT_TRUE(Selected(1));
    EXPECT_FALSE(Selected(0));

    // Enter edits the task.
    QString Shown;
    AnswerEditor([&](TForm2& Editor) { Shown = Editor.ShMes->text(); }, false);
    QTest::keyClick(Form.get(), Qt::Key_Return);
    EXPECT_EQ(Shown, QStringLiteral("b"));

    // The Menu key and Shift+F10 open the context menu for that row.
    for (const auto& [Key, Modifiers] : {std::pair{Qt::Key_Menu, Qt::NoModifier},
                                         std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        // SelectedTask is set again each pass, so both keys open the menu for task 1.
        Form->SelectedTask = 1;
        QTest::keyClick(Form.get(), Key, Modifiers);
        EXPECT_TRUE(Form->PopupMenu->isVisible());
        EXPECT_TRUE(Form->Edit1->isEnabled());
        EXPECT_EQ(Form->SelectedTask, 1);
        Form->PopupMenu->hide();
    }

    // Delete asks and removes that task.
    YesNoAnswer = [] { return true; };
    // Delete asks first and then removes "b". SelectedTask stays 1, which now names "c".
    QTest::keyClick(Form.get(), Qt::Key_Delete);
    EXPECT_EQ(YesNoQuestions.size(), 1);
    EXPECT_EQ(Texts(*Form->Events), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(FileTexts(), (std::vector<std::string>{"a", "c"}));
    // SelectedTask now names "c": it is the keyboard's row.
    EXPECT_TRUE(Selected(1));

    // Insert adds a task.
    AnswerEditor([](TForm2& Editor) { Editor.ShMes->setText(QStringLiteral("new")); });
    // Insert opens the editor as Add does. The new task makes three, and End moves the keyboard's
    // row to the last index, 2.
    QTest::keyClick(Form.get(), Qt::Key_Insert);
    EXPECT_EQ(Form->Events->GetItems().size(), 3u);
    QTest::keyClick(Form.get(), Qt::Key_End);
    EXPECT_TRUE(Selected(2));
}

TEST_F(TCommandsTest, WithoutRowsTheKeyboardsMenuOffersWhatTheEmptyAreaOffers)
{
    // No file is written, so the form has no rows.
    CreateForm();
    Activate();
    QTest::keyClick(Form.get(), Qt::Key_Menu);
    EXPECT_TRUE(Form->PopupMenu->isVisible());
    EXPECT_FALSE(Form->Edit1->isEnabled());
    EXPECT_FALSE(Form->Remove1->isEnabled());
    EXPECT_TRUE(Form->N1->isEnabled());
    Form->PopupMenu->hide();
    // With no rows, Delete and Return must neither ask a question nor open the editor.
    QTest::keyClick(Form.get(), Qt::Key_Delete);
    QTest::keyClick(Form.get(), Qt::Key_Return);
    EXPECT_TRUE(YesNoQuestions.isEmpty());
    EXPECT_EQ(Dialogs, 0);
}

}   // namespace
