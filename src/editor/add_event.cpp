/*
 * The task editor dialog. The constructor supplies a clock and warning box when the environment
 * has none, builds the controls and sets the default dates before any handler is connected.
 * PresetFromTask fills the controls from a record with their signals blocked, and ReadValues reads
 * them back. Each change of deadline, start or a weekday box recomputes the calendar's marks from
 * ReadValues. OK joins each date picker with its time picker before accepting, and leaving a start
 * picker queues a check that the start is not after the deadline.
 */
#include "add_event.h"

#include "text_limit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextDocument>

#include <vector>

namespace {

void SetCaption(QLabel* Label, const QString& Text)
{
    // Labels are as wide as their captions.
    Label->setText(Text);
    Label->adjustSize();
}

// The memo's text with '\n' between lines (no other character changed).
QString MemoPlainText(const TLimitedMemo& Memo)
{
    QString Text = Memo.document()->toRawText();
    for (QChar& C : Text) {
        // A memo paragraph break and a line break both become '\n', e.g. "a", U+2029, "b" gives
        // "a\nb".
        if (C == QChar::ParagraphSeparator || C == QChar::LineSeparator)
            C = QLatin1Char('\n');
    }
    return Text;
}

}   // namespace

TForm2::TForm2(QWidget* Parent, TEditorEnvironment Environment)
    : QDialog(Parent)
    , Env(std::move(Environment))
    , StartEndMessage(TEditorTexts{}.StartEndMess)
{
    if (!Env.Clock)
        Env.Clock = NowLocal;
    // By default a modal warning box owned by the dialog; a supplied Warning can show nothing,
    // e.g. in tests.
    if (!Env.Warning) {
        Env.Warning = [](QWidget* Owner, const QString& Caption, const QString& Text) {
            QMessageBox Box(QMessageBox::Warning, Caption, Text, QMessageBox::Ok, Owner);
            Box.exec();
        };
    }
    CreateControls();
    // Handlers are connected only after FormCreate has set the first dates, so those settings run
    // no handler.
    FormCreate();
    NameControls();
    ConnectHandlers();
    SetTabOrder();
}

TForm2::~TForm2() = default;

void TForm2::FormCreate()
{
    DeadlineCalendar = new TMyCalendar(GroupBox1, Env.Clock, Env.ShiftKeyDown);
    DeadlineCalendar->setGeometry(140, 24, 193, 120);
    // Three readings of the clock, the deadline's first.
    const TDateTime Deadline = IncDay(Env.Clock(), 1);
    // The deadline lives in two pickers: DateTime gives the date and DateTimePicker1 the time,
    // joined at OK. For example, a clock reading of the 5th at 10:00 gives a deadline of the 6th
    // at 10:00.
    DateTime->SetValue(Deadline);
    DateTimePicker1->SetValue(Deadline);
    DTPDateStart->SetValue(Env.Clock());
    DTPTimeStart->SetValue(Env.Clock());
}

void TForm2::ConnectHandlers()
{
    connect(OkButton, &QPushButton::clicked, this, &TForm2::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TForm2::reject);
    connect(RBDaySel, &QRadioButton::toggled, this, &TForm2::RBDaySelClick);
    connect(RBOnce, &QRadioButton::toggled, this, &TForm2::RBOnceClick);
    for (QCheckBox* Box : {ChBSun, ChBMon, ChBTue, ChBWen, ChBTh, ChBFr, ChBSat})
        connect(Box, &QCheckBox::toggled, this, &TForm2::WeekdayBoxClick);
    connect(DateTime, &QDateTimeEdit::dateTimeChanged, this, &TForm2::DateTimeChange);
    connect(DTPDateStart, &QDateTimeEdit::dateTimeChanged, this, &TForm2::DTPDateStartChange);
    // Leaving either start picker goes through StartPickerExited, which defers the check.
    connect(DTPDateStart, &TDateTimePicker::Exit, this,
            [this] { StartPickerExited(&TForm2::DTPDateStartExit); });
    connect(DTPTimeStart, &TDateTimePicker::Exit, this,
            [this] { StartPickerExited(&TForm2::DTPTimeStartExit); });
    connect(ShMes, &QLineEdit::textChanged, this, &TForm2::ShMesChange);
    connect(LnMes, &QPlainTextEdit::textChanged, this, &TForm2::LnMesChange);
}

void TForm2::ApplyTexts(const TEditorTexts& Texts)
{
    SetCaption(Label4, Texts.StartTaskAddForm);
    SetCaption(Label1, Texts.DeadLineTaskAddForm);
    SetCaption(Label2, Texts.ShortDescAddForm);
    SetCaption(Label3, Texts.LongDescAddForm);
    RBOnce->setText(Texts.OnceAddForm);
    RBDaySel->setText(Texts.ChooseAddForm);
    ChBSun->setText(Texts.SunAddForm);
    ChBMon->setText(Texts.MonAddForm);
    ChBTue->setText(Texts.TueAddForm);
    ChBWen->setText(Texts.WenAddForm);
    ChBTh->setText(Texts.ThrAddForm);
    ChBFr->setText(Texts.FriAddForm);
    ChBSat->setText(Texts.SatAddForm);
    ChShOldEv->setText(Texts.ShOldTasks);
    SetStartEndMessage(Texts.StartEndMess);
}

void TForm2::SetStartEndMessage(const QString& Text)
{
    StartEndMessage = Text;
}

void TForm2::PresetFromTask(const TEditorValues& Values)
{
    {
        // Filling the controls is no change: no handler runs.
        std::vector<QSignalBlocker> Quiet;
        // Each blocker silences its control until the end of this block; the marks and counters
        // are then refreshed once by the direct calls after it.
        for (QObject* Control : std::initializer_list<QObject*>{
                 ShMes, LnMes, RBOnce, RBDaySel, ChBSun, ChBMon, ChBTue, ChBWen, ChBTh, ChBFr,
                 ChBSat, ChShOldEv})
            Quiet.emplace_back(Control);
        DateTime->SetValue(Values.Deadline);
        DateTimePicker1->SetValue(Values.Deadline);
        DTPDateStart->SetValue(Values.Start);
        DTPTimeStart->SetValue(Values.Start);
        ShMes->setText(QString::fromStdString(Values.ShortText));
        LnMes->setPlainText(QString::fromStdString(MemoText(Values.LongText)));
        // A record may have neither mode set; the radio buttons then show so.
        RBOnce->setAutoExclusive(Values.Once || Values.ByWeekdays);
        RBDaySel->setAutoExclusive(Values.Once || Values.ByWeekdays);
        RBOnce->setChecked(Values.Once);
        RBDaySel->setChecked(Values.ByWeekdays);
        RBOnce->setAutoExclusive(true);
        RBDaySel->setAutoExclusive(true);
        ChBSun->setChecked(Values.Sunday);
        ChBMon->setChecked(Values.Monday);
        ChBTue->setChecked(Values.Tuesday);
        ChBWen->setChecked(Values.Wednesday);
        ChBTh->setChecked(Values.Thursday);
        ChBFr->setChecked(Values.Friday);
        ChBSat->setChecked(Values.Saturday);
        ChShOldEv->setChecked(Values.ShowOld);
        // The boxes are only enabled here; for a record without weekdays their enabled state stays
        // as it was.
        if (Values.ByWeekdays) {
            for (QCheckBox* Box : RecurrenceBoxes())
                Box->setEnabled(true);
        }
    }
    UpdateMarkedDays();
    ShMesChange();
    LnMesChange();
}

TEditorValues TForm2::ReadValues() const
{
    TEditorValues Values;
    Values.Deadline = DateTime->Value();
    Values.Start = DTPDateStart->Value();
    Values.ShortText = ShMes->text().toStdString();
    // The memo text goes through MemoLines here and in LnMesChange, so the counter counts the
    // lines that will be stored.
    Values.LongText = MemoLines(MemoPlainText(*LnMes).toStdString());
    Values.Once = RBOnce->isChecked();
    // Both flags can be false when a record was loaded that way and no button was clicked since.
    Values.ByWeekdays = RBDaySel->isChecked();
    Values.Sunday = ChBSun->isChecked();
    Values.Monday = ChBMon->isChecked();
    Values.Tuesday = ChBTue->isChecked();
    Values.Wednesday = ChBWen->isChecked();
    Values.Thursday = ChBTh->isChecked();
    Values.Friday = ChBFr->isChecked();
    Values.Saturday = ChBSat->isChecked();
    Values.ShowOld = ChShOldEv->isChecked();
    return Values;
}

void TForm2::UpdateMarkedDays()
{
    // Recomputed from the whole form and the current clock, so every change handler only needs to
    // call this.
    DeadlineCalendar->MarkedDays = MarkedDaysFor(Env.Clock(), ReadValues());
    DeadlineCalendar->update();
}

void TForm2::OkButtonClick()
{
    // After this, ReadValues sees the joined deadline and start moments in DateTime and
    // DTPDateStart.
    DateTime->SetValue(JoinDateAndTime(DateTime->Value(), DateTimePicker1->Value()));
    DTPDateStart->SetValue(JoinDateAndTime(DTPDateStart->Value(), DTPTimeStart->Value()));
    accept();
}

bool TForm2::StartAfterDeadline() const
{
    return DTPDateStart->dateTime() > DateTime->dateTime();
}

void TForm2::DTPDateStartExit()
{
    if (StartAfterDeadline())
        Env.Warning(this, QStringLiteral("Warning"), StartEndMessage);
}

void TForm2::DTPTimeStartExit()
{
    if (!StartAfterDeadline())
        return;
    Env.Warning(this, QStringLiteral("Warning"), StartEndMessage);
    // Moving the focus back makes the other picker emit Exit; the flag stops that from queuing a
    // second check and a second warning.
    ReturningFocus = true;
    DTPTimeStart->setFocus(Qt::OtherFocusReason);
    ReturningFocus = false;
}

void TForm2::StartPickerExited(void (TForm2::*Check)())
{
    if (ReturningFocus)
        return;
    // The check may open a box: not in the middle of the focus change.
    QMetaObject::invokeMethod(
        this,
        [this, Check] {
            // The dialog may be gone by the time the queued call runs, e.g. after leaving the
            // picker by clicking Cancel; the check is then skipped.
            if (isVisible())
                (this->*Check)();
        },
        Qt::QueuedConnection);
}

std::vector<QCheckBox*> TForm2::RecurrenceBoxes() const
{
    // ChShOldEv is grouped with the weekdays, so choosing Once disables and clears it too.
    return {ChBMon, ChBTue, ChBWen, ChBTh, ChBFr, ChBSat, ChBSun, ChShOldEv};
}

void TForm2::RBDaySelClick()
{
    if (!RBDaySel->isChecked())
        return;
    for (QCheckBox* Box : RecurrenceBoxes())
        Box->setEnabled(true);
}

void TForm2::RBOnceClick()
{
    if (!RBOnce->isChecked())
        return;
    // The boxes are disabled first, then unchecked; their toggled signals still reach
    // WeekdayBoxClick, so the marks follow each box.
    const std::vector<QCheckBox*> Boxes = RecurrenceBoxes();
    for (QCheckBox* Box : Boxes)
        Box->setEnabled(false);
    // Each box that goes off recomputes the marks.
    for (QCheckBox* Box : Boxes)
        Box->setChecked(false);
}

void TForm2::WeekdayBoxClick()
{
    UpdateMarkedDays();
}

void TForm2::DateTimeChange()
{
    UpdateMarkedDays();
}

void TForm2::DTPDateStartChange()
{
    UpdateMarkedDays();
}

void TForm2::ShMesChange()
{
    Panel1->setText(QString::number(ShortTextCounter(ShMes->text().toStdString())));
}

void TForm2::LnMesChange()
{
    Panel2->setText(
        QString::number(LongTextCounter(MemoLines(MemoPlainText(*LnMes).toStdString()))));
}

bool TForm2::focusNextPrevChild(bool Next)
{
    const bool Moved = QDialog::focusNextPrevChild(Next);
    // The two mode buttons are one stop, and its button is the checked one.
    QWidget* Focus = focusWidget();
    // Tab landing on the unchecked mode button moves on to the checked one, so the pair acts as a
    // single stop.
    if (Focus == RBOnce && RBDaySel->isChecked())
        RBDaySel->setFocus(Next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    else if (Focus == RBDaySel && RBOnce->isChecked())
        RBOnce->setFocus(Next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return Moved;
}

void TForm2::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Only the first show centres the dialog; later shows keep wherever it was left.
    if (Centred)
        return;
    Centred = true;
    // Centred on the desktop, frame included as far as it is known.
    if (const QScreen* Screen = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect Frame = frameGeometry();
        Frame.moveCenter(Screen->geometry().center());
        move(Frame.topLeft());
    }
}
