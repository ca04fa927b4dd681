// The task commands and their menus: the context menu of the list area and
// its rows, add, edit and remove through the editor dialog, the list font,
// the display formats and sorting. The keys that run them are in
// reminder_keyboard.cpp.
#include "reminder.h"

#include "add_event.h"
#include "commands_logic.h"
#include "listview_state.h"
#include "myTPanel.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

#include <exception>
#include <utility>
#include <vector>

namespace {

// The row a control belongs to: the row itself or one of its parts.
TMyPanelCl* RowOf(QWidget* Control)
{
    if (auto* Row = qobject_cast<TMyPanelCl*>(Control))
        return Row;
    return Control ? qobject_cast<TMyPanelCl*>(Control->parentWidget()) : nullptr;
}

// The mouse and the keyboard of the main window as the commands take them:
// a press on the empty list area, a double click on a row, the keys of the
// list, and the context menu asked for from the keyboard.
class TCommandInput : public QObject {
public:
    explicit TCommandInput(TMainForm& Form) : QObject(&Form), Form(Form) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (!Watched->isWidgetType())
            return false;
        auto* Control = static_cast<QWidget*>(Watched);
        if (Control->window() != &Form)
            return false;
        switch (Event->type()) {
        case QEvent::KeyPress: {
            // The menu bar in keyboard navigation has the keys to itself.
            if (Form.menuBar()->isAncestorOf(Control) || Control == Form.menuBar())
                return false;
            const auto* Key = static_cast<QKeyEvent*>(Event);
            return Form.ListKeyDown(Key->key(), Key->modifiers());
        }
        case QEvent::ContextMenu:
            if (static_cast<QContextMenuEvent*>(Event)->reason() != QContextMenuEvent::Keyboard)
                return false;
            Form.ListKeyDown(Qt::Key_Menu, Qt::NoModifier);
            return true;
        case QEvent::MouseButtonPress:
            // Also a press on a row reaches the list area, passed on by the
            // row: the list area tells them apart.
            if (Control == Form.Panel1) {
                const auto* Mouse = static_cast<QMouseEvent*>(Event);
                Form.Panel1MouseDown(Mouse->button(), Mouse->position().toPoint());
            }
            return false;
        case QEvent::MouseButtonDblClick:
            // Handled once the click's own handling is over, so that the
            // editor's modal loop does not run inside a row's event, and once
            // for the row, the parts and the window that the click passes.
            if (static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton && !DblClickQueued
                && (RowOf(Control) || Control == Form.centralWidget() || Control == &Form)) {
                DblClickQueued = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        DblClickQueued = false;
                        Form.FormDblClick();
                    },
                    Qt::QueuedConnection);
            }
            return false;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (Control == &Form)
                Form.ShowKeyboardSelection();
            return false;
        default:
            return false;
        }
    }

private:
    TMainForm& Form;
    bool DblClickQueued = false;
};

TEditorEnvironment EditorEnvironmentOf(const TMainEnvironment& Env)
{
    TEditorEnvironment Editor;
    Editor.Clock = Env.Clock;
    Editor.Warning = Env.Warning;
    return Editor;
}

}   // namespace

// ---------------------------------------------------------------- the menus

void TMainForm::CreateContextMenu()
{
    PopupMenu = new QMenu(this);
    N1 = PopupMenu->addAction(QString());
    Remove1 = PopupMenu->addAction(QString());
    Edit1 = PopupMenu->addAction(QString());
    Changefont1 = PopupMenu->addAction(QString());
    Selecttypeshowinttime1 = PopupMenu->addMenu(QString());
    Forthistask1 = Selecttypeshowinttime1->addMenu(QString());
    ThNormal = Forthistask1->addAction(QString());
    ThHour = Forthistask1->addAction(QString());
    ThDays = Forthistask1->addAction(QString());
    ThMonth = Forthistask1->addAction(QString());
    ThYears = Forthistask1->addAction(QString());
    Foralltasks1 = Selecttypeshowinttime1->addMenu(QString());
    AllNormal = Foralltasks1->addAction(QString());
    AllHours = Foralltasks1->addAction(QString());
    AllDays = Foralltasks1->addAction(QString());
    AllMonth = Foralltasks1->addAction(QString());
    AllYear = Foralltasks1->addAction(QString());
    Sort1 = PopupMenu->addMenu(QString());
    N5 = Sort1->addAction(QString());
    N6 = Sort1->addAction(QString());

    // Edit is the default item, in bold.
    PopupMenu->setDefaultAction(Edit1);
    QFont Bold = Edit1->font();
    Bold.setBold(true);
    Edit1->setFont(Bold);
    // Each item for this task checks and unchecks itself when chosen.
    for (QAction* Item : {ThNormal, ThHour, ThDays, ThMonth, ThYears})
        Item->setCheckable(true);

    connect(N1, &QAction::triggered, this, &TMainForm::N1Click);
    connect(Remove1, &QAction::triggered, this, &TMainForm::Remove1Click);
    connect(Edit1, &QAction::triggered, this, &TMainForm::Edit1Click);
    connect(Changefont1, &QAction::triggered, this, &TMainForm::Changefont1Click);
    connect(ThNormal, &QAction::triggered, this, &TMainForm::ThNormalClick);
    connect(ThHour, &QAction::triggered, this, &TMainForm::ThHourClick);
    connect(ThDays, &QAction::triggered, this, &TMainForm::ThDaysClick);
    connect(ThMonth, &QAction::triggered, this, &TMainForm::ThMonthClick);
    connect(ThYears, &QAction::triggered, this, &TMainForm::ThYearsClick);
    connect(AllNormal, &QAction::triggered, this, &TMainForm::AllNormalClick);
    connect(AllHours, &QAction::triggered, this, &TMainForm::AllHoursClick);
    connect(AllDays, &QAction::triggered, this, &TMainForm::AllDaysClick);
    connect(AllMonth, &QAction::triggered, this, &TMainForm::AllMonthClick);
    connect(AllYear, &QAction::triggered, this, &TMainForm::AllYearClick);
    connect(N5, &QAction::triggered, this, &TMainForm::N5Click);
    connect(N6, &QAction::triggered, this, &TMainForm::N6Click);
    connect(PopupMenu, &QMenu::aboutToShow, this, &TMainForm::PopupMenuPopup);

    // The rows pass a right click on to the list area, so the menu opens
    // anywhere in it.
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        KeyboardPopupRow.reset();
        PopupMenu->popup(Panel1->mapToGlobal(At));
    });

    CommandInput = new TCommandInput(*this);
    qApp->installEventFilter(CommandInput);
}

void TMainForm::ApplyContextMenuTexts()
{
    N1->setText(Texts.AddTaskCMnu);
    Remove1->setText(Texts.RemTaskCmnu);
    Edit1->setText(Texts.EdCMnu);
    Changefont1->setText(Texts.ChFontCMnu);
    Selecttypeshowinttime1->setTitle(Texts.DTFormCustCMnu);
    Forthistask1->setTitle(Texts.ForThTaskCMnu);
    Foralltasks1->setTitle(Texts.ForAllTasksCMnu);
    // One text for the item of this task and the item of all tasks.
    const QString* const Formats[] = {&Texts.NormalCMnu, &Texts.HMSCMnu, &Texts.DayCMnu,
                                      &Texts.MonthCMnu, &Texts.YearsCMnu};
    QAction* const ThisTask[] = {ThNormal, ThHour, ThDays, ThMonth, ThYears};
    QAction* const AllTasksItems[] = {AllNormal, AllHours, AllDays, AllMonth, AllYear};
    for (int i = 0; i < 5; ++i) {
        ThisTask[i]->setText(*Formats[i]);
        AllTasksItems[i]->setText(*Formats[i]);
    }
    Sort1->setTitle(Texts.SortCMnu);
    N5->setText(Texts.SortUpCMnu);
    N6->setText(Texts.SortDownCMnu);
}

void TMainForm::Panel1MouseDown(Qt::MouseButton Button, const QPoint& At)
{
    if (Button != Qt::RightButton)
        return;
    // Only the empty part of the list area: a press on a row has come from
    // the row.
    PopupOnEmpty = RowOf(Panel1->childAt(At)) == nullptr;
}

void TMainForm::PopupMenuPopup()
{
    DragBlocked = true;
    bool OnEmpty = PopupOnEmpty;
    PopupOnEmpty = false;
    std::optional<TPopupRow> Target;
    if (KeyboardPopupRow) {
        // Opened from the keyboard: over the keyboard's row, or over a list
        // without rows as over its empty part.
        const int Task = RowTaskIndex(*KeyboardPopupRow);
        KeyboardPopupRow.reset();
        if (Task >= 0)
            Target = TPopupRow{Task, 0};
        else
            OnEmpty = true;
    } else if (const TMyPanelCl* Hot = HotRow()) {
        Target = TPopupRow{Hot->GetTaskIndex(), 0};
        // The menu takes the hot state from every row that has it.
        while (TMyPanelCl* Other = HotRow())
            Other->ClearHot();
    }
    if (Target && Events)
        Target->Format = Events->GetDisplayFormat(Target->TaskIndex);
    const TPopupChoice Choice = PopupChoice(OnEmpty, SelectedTask, Target);
    Remove1->setEnabled(Choice.RemoveEnabled);
    Edit1->setEnabled(Choice.EditEnabled);
    Forthistask1->menuAction()->setEnabled(Choice.ThisTaskEnabled);
    SelectedTask = Choice.SelectedTask;
    MenuTarget.reset();
    TEventItem Record;
    if (Target && Events && Events->GetItem(SelectedTask, Record))
        MenuTarget = TMenuTarget{SelectedTask, std::move(Record)};
    if (Choice.SetChecks) {
        QAction* const Items[] = {ThNormal, ThHour, ThDays, ThMonth, ThYears};
        for (int Format = 0; Format < 5; ++Format)
            Items[Format]->setChecked(Format == Choice.Checked);
    }
    ShowKeyboardSelection();
}

void TMainForm::FormDblClick()
{
    if (const TMyPanelCl* Hot = HotRow())
        SelectedTask = Hot->GetTaskIndex();
    MenuTarget.reset();
    EditTask();
}

// ---------------------------------------------------------------- handlers

void TMainForm::N1Click()
{
    // No tick while this add's dialog is open.
    Timer1->stop();
    DragBlocked = false;
    const QPointer<TMainForm> Self(this);
    AddTask();
    if (Self && !ShuttingDown)
        Timer1->start();
}

void TMainForm::Add1Click()
{
    DragBlocked = false;
    AddTask();
}

void TMainForm::Edit1Click()
{
    DragBlocked = false;
    if (FindMenuTargetAgain())
        EditTask();
}

void TMainForm::Remove1Click()
{
    DragBlocked = false;
    if (FindMenuTargetAgain())
        RemoveTask();
}

// Where the context menu's task lies now: false, after a message, when it is
// no longer in the list as it was when the menu opened.
bool TMainForm::FindMenuTargetAgain()
{
    if (!MenuTarget || MenuTarget->Task != SelectedTask || !Events)
        return true;
    const TMenuTarget Target = *std::exchange(MenuTarget, std::nullopt);
    const int At = FindTaskAgain(Events->GetItems(), Target.Record, Target.Task);
    if (At < 0) {
        TaskChangedMeanwhile(Target.Record);
        return false;
    }
    SelectedTask = At;
    return true;
}

void TMainForm::Changefont1Click()
{
    DragBlocked = false;
    ChangeListFont();
}

void TMainForm::Changefont2Click()
{
    DragBlocked = false;
    ChangeListFont();
}

namespace {

// A format command for the selected task or for all of them: the rows are
// built again, so that the texts and the time column's width follow.
void FormatCommand(TMainForm& Form, int Index, int Format)
{
    Form.DragBlocked = false;
    Form.SetTaskFormat(Index, Format);
    Form.ClearTaskList();
    Form.BuildTaskList();
}

}   // namespace

void TMainForm::SelectedTaskFormat(int Format)
{
    DragBlocked = false;
    if (FindMenuTargetAgain())
        FormatCommand(*this, SelectedTask, Format);
}

void TMainForm::ThNormalClick() { SelectedTaskFormat(dfNormal); }
void TMainForm::ThHourClick() { SelectedTaskFormat(dfHours); }
void TMainForm::ThDaysClick() { SelectedTaskFormat(dfDays); }
void TMainForm::ThMonthClick() { SelectedTaskFormat(dfMonths); }
void TMainForm::ThYearsClick() { SelectedTaskFormat(dfYears); }
void TMainForm::AllNormalClick() { FormatCommand(*this, AllTasks, dfNormal); }
void TMainForm::AllHoursClick() { FormatCommand(*this, AllTasks, dfHours); }
void TMainForm::AllDaysClick() { FormatCommand(*this, AllTasks, dfDays); }
void TMainForm::AllMonthClick() { FormatCommand(*this, AllTasks, dfMonths); }
void TMainForm::AllYearClick() { FormatCommand(*this, AllTasks, dfYears); }

void TMainForm::N5Click()
{
    if (Events)
        Events->Sort(false);
    ClearTaskList();
    BuildTaskList();
}

void TMainForm::N6Click()
{
    if (Events)
        Events->Sort(true);
    ClearTaskList();
    BuildTaskList();
}

// ---------------------------------------------------------------- commands

void TMainForm::PrepareEditor(TForm2& Dialog, const QString& Caption)
{
    Dialog.setWindowTitle(QStringLiteral("Norvella : ") + Caption);
    Dialog.ApplyTexts(EditorTextsOf(Texts));
}

int TMainForm::RunDialog(QDialog& Dialog)
{
    return Env.RunDialog ? Env.RunDialog(Dialog) : Dialog.exec();
}

void TMainForm::SaveAfterCommand()
{
    try {
        Events->Save();
    } catch (const std::exception& Error) {
        if (Env.Error)
            Env.Error(this, QString::fromUtf8(Error.what())
                                + QStringLiteral("\n\nThe change is kept in the list and saved "
                                                 "with the next change, or when Norvella "
                                                 "ends."));
    }
}

void TMainForm::TaskChangedMeanwhile(const TEventItem& Read)
{
    if (Env.Warning)
        Env.Warning(this, QStringLiteral("Warning"),
                    QStringLiteral("The task \"%1\" is no longer in the list as it was when the "
                                   "menu or the dialog opened. Nothing has been changed.")
                        .arg(QString::fromStdString(Read.ShortText)));
}

void TMainForm::AddTask()
{
    if (!Events)
        return;
    const QPointer<TMainForm> Self(this);
    TForm2 Dialog(this, EditorEnvironmentOf(Env));
    PrepareEditor(Dialog, Texts.CaptionAddAddForm);
    Dialog.Panel2->setText(QStringLiteral("0"));
    if (RunDialog(Dialog) != QDialog::Accepted || !Self || ShuttingDown || !Events)
        return;
    const TEventItem Item = NewTaskOf(Dialog.ReadValues());
    Events->Add(Item);
    // A task that comes in above the rows in view pushes them down by one:
    // the list scrolls with them, so the view stays where it was.
    const int At = FindTask(Events->GetItems(), Item, -1);
    const bool Shown = Settings.ShowAllEvents || CompareDateTime(Item.Start, Env.Clock()) <= 0;
    if (Shown && At >= 0) {
        int RowsBefore = 0;
        while (RowsBefore < RowCount() && RowTaskIndex(RowsBefore) < At)
            ++RowsBefore;
        ScrollPos = ScrollPosAfterInsert(ScrollPos, RowsBefore);
    }
    SaveAfterCommand();
    // The rows follow at once (the count has changed, so this rebuilds).
    BuildTaskList();
}

void TMainForm::EditTask()
{
    DragBlocked = false;
    if (!Events || Events->GetCount(Settings.ShowAllEvents, Env.Clock()) == 0)
        return;
    TEventItem Read;
    // Past the end of the list (its last task removed): nothing to edit.
    if (!Events->GetItem(SelectedTask, Read))
        return;
    const QPointer<TMainForm> Self(this);
    TForm2 Dialog(this, EditorEnvironmentOf(Env));
    PrepareEditor(Dialog, Texts.CaptionEditAddForm);
    Dialog.PresetFromTask(Read);
    if (RunDialog(Dialog) != QDialog::Accepted || !Self || ShuttingDown || !Events)
        return;
    // A tick may have rolled the task on, taken its alert, added a kept
    // occurrence or sorted the list while the dialog was open: the record
    // changed is the task read, wherever it is now.
    const int At = FindTaskAgain(Events->GetItems(), Read, SelectedTask);
    if (At < 0) {
        TaskChangedMeanwhile(Read);
        return;
    }
    const TEventItem Edited = EditedTask(Read, Events->GetItems()[At], Dialog.ReadValues());
    Events->Delete(At);
    Events->Add(Edited);
    SaveAfterCommand();
    RebuildRequested = true;
    BuildTaskList();
}

void TMainForm::RemoveTask()
{
    if (SelectedTask < 0 || !Events)
        return;
    TEventItem Read;
    const bool Exists = Events->GetItem(SelectedTask, Read);
    const QPointer<TMainForm> Self(this);
    if (!Env.YesNo || !Env.YesNo(this, Texts.Caption, Texts.Text))
        return;
    if (!Self || ShuttingDown || !Events)
        return;
    // Past the end of the list nothing is deleted (not even a task that a
    // tick has added there while the question was open), and the list is
    // saved and shown all the same.
    int At = -1;
    if (Exists) {
        At = FindTaskAgain(Events->GetItems(), Read, SelectedTask);
        if (At < 0) {
            TaskChangedMeanwhile(Read);
            return;
        }
    }
    ClearTaskList();
    if (At >= 0)
        Events->Delete(At);
    SaveAfterCommand();
    BuildTaskList();
}

void TMainForm::ChangeListFont()
{
    QFont Font = FontDialogFont;
    const QPointer<TMainForm> Self(this);
    if (!Env.ChooseFont || !Env.ChooseFont(this, Font) || !Self || ShuttingDown)
        return;
    FontDialogFont = Font;
    ListFont = Font;
    Panel1->setFont(Font);
    ClearTaskList();
    BuildTaskList();
}

void TMainForm::SetTaskFormat(int Index, int Format)
{
    if (!Events)
        return;
    const auto Value = static_cast<TDisplayFormat>(Format);
    if (Index == AllTasks)
        Events->SetAllDisplayFormats(Value);
    else
        Events->SetDisplayFormat(Index, Value);
}
