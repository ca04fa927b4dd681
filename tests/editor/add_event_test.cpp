// The task editor dialog: its controls, what it takes from the clock, the
// keyboard, the counters and limits, the marks of the calendar, the start
// check, and what it hands back after OK.
#include "add_event.h"

#include "calendar_math.h"
#include "text_limit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A Wednesday; May 2026 has 31 days.
const TDateTime Now = EncodeDateTime(2026, 5, 13, 9, 30, 15, 250);
const QString Smiley = QString::fromUcs4(U"\U0001F600");

// MarkedDays is read as a bit set in which bit N stands for day N of the month, and bit 0 is never
// looked at; for example 1u << 3 gives {3}. Days come out in ascending order.
std::vector<int> Marked(const TMyCalendar& Calendar)
{
    std::vector<int> Days;
    for (int Day = 1; Day <= 31; ++Day) {
        if (Calendar.MarkedDays & (1u << Day))
            Days.push_back(Day);
    }
    return Days;
}

// Each test gets a fresh dialog built on a fake environment, so it never reads the real clock,
// shows real message boxes or reads the real Shift key.
class Editor : public ::testing::Test {
protected:
    Editor() { Create(); }

    // Called again by tests that change ClockStep or loop over cases; assigning Form destroys the
    // previous dialog first.
    void Create()
    {
        TEditorEnvironment Env;
        // Each reading returns Clock and then advances it by ClockStep. With the default step of 0
        // every reading is Now; with OneMillisecond the readings are Now, Now+1 ms, Now+2 ms and
        // so on.
        Env.Clock = [this] {
            const TDateTime T = Clock;
            Clock += ClockStep;
            return T;
        };
        // Records each warning as "Caption: Text", which the tests compare with "Warning: ...". It
        // also checks that the box is parented to the dialog.
        Env.Warning = [this](QWidget* Parent, const QString& Caption, const QString& Text) {
            Warnings.push_back(Caption + QStringLiteral(": ") + Text);
            EXPECT_EQ(Parent, Form.get());
        };
        // Shift never counts as held.
        Env.ShiftKeyDown = [] { return false; };
        Form = std::make_unique<TForm2>(nullptr, Env);
    }

    void Show()
    {
        Form->show();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    // A key as the user presses it: to the widget with the focus.
    static void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        // The key goes to whichever widget has the focus, so the test must put the focus somewhere
        // first. Settle then lets queued focus moves and warnings run before anything is checked.
        QTest::keyClick(QApplication::focusWidget(), Key, Modifiers);
        Settle();
    }

    // Runs what the dialog has queued, and what that queues in turn.
    static void Settle()
    {
        // Three passes cover a chain at most three rounds deep; anything queued beyond that is
        // still pending when the test checks.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // This replaces the system clipboard's text. Ctrl+V goes straight to Control, whatever widget
    // has the focus, and nothing is settled afterwards.
    static void Paste(QWidget* Control, const QString& Text)
    {
        QApplication::clipboard()->setText(Text);
        QTest::keyClick(Control, Qt::Key_V, Qt::ControlModifier);
    }

    TDateTime Clock = Now;
    double ClockStep = 0;
    QStringList Warnings;
    std::unique_ptr<TForm2> Form;
};

TEST_F(Editor, ControlsStandWhereDesignedWithTheirOwnCaptions)
{
    TForm2& F = *Form;
    // Minimum equal to maximum means the dialog cannot be resized.
    EXPECT_EQ(F.size(), QSize(644, 245));
    EXPECT_EQ(F.minimumSize(), F.maximumSize());
    struct Place { QWidget* Control; QRect Bounds; };
    const Place Places[] = {
        {F.DTPDateStart, {8, 24, 129, 21}},    {F.DTPTimeStart, {144, 24, 89, 21}},
        {F.DateTime, {8, 64, 129, 25}},        {F.DateTimePicker1, {144, 64, 89, 25}},
        {F.Panel1, {240, 96, 57, 17}},         {F.ShMes, {8, 112, 289, 21}},
        {F.Panel2, {240, 136, 57, 17}},        {F.LnMes, {8, 152, 289, 57}},
        {F.OkButton, {40, 216, 105, 25}},      {F.CancelButton, {160, 216, 105, 25}},
        {F.GroupBox1, {304, 0, 337, 241}},     {F.RBOnce, {8, 8, 129, 25}},
        {F.RBDaySel, {8, 31, 113, 17}},        {F.ChBSun, {8, 54, 97, 17}},
        {F.ChBMon, {8, 77, 97, 17}},           {F.ChBTue, {8, 100, 97, 17}},
        {F.ChBWen, {8, 123, 97, 17}},          {F.ChBTh, {8, 146, 97, 17}},
        {F.ChBFr, {8, 169, 97, 17}},           {F.ChBSat, {8, 192, 97, 17}},
        {F.ChShOldEv, {8, 216, 129, 17}},      {F.GroupBox2, {136, 8, 1, 225}},
        {F.DeadlineCalendar, {140, 24, 193, 120}},
    };
    // Geometry is relative to the parent, so the boxes from RBOnce on are measured inside
    // GroupBox1, not inside the dialog.
    for (const Place& P : Places)
        EXPECT_EQ(P.Control->geometry(), P.Bounds) << P.Control->metaObject()->className();
    for (QWidget* Inside : {static_cast<QWidget*>(F.RBOnce), static_cast<QWidget*>(F.ChShOldEv),
                            static_cast<QWidget*>(F.DeadlineCalendar),
                            static_cast<QWidget*>(F.Label5)})
        EXPECT_EQ(Inside->parentWidget(), F.GroupBox1);
    EXPECT_EQ(F.GroupBox1->title(), QString());

    struct Caption { QLabel* Label; QPoint At; const char* Text; };
    const Caption Labels[] = {
        {F.Label4, {8, 8}, "Choise date and time of start Task"},
        {F.Label1, {8, 48}, "Choise date and time of Task deadline"},
        {F.Label2, {8, 96}, "Short Task description (50 characters)"},
        {F.Label3, {8, 136}, "Long Task description"},
        {F.Label5, {144, 8}, "Nearest's deadline's:"},
        {F.Panel1, {240, 96}, "50"},
        {F.Panel2, {240, 136}, ""},
    };
    for (const Caption& C : Labels) {
        EXPECT_EQ(C.Label->pos(), C.At) << C.Text;
        EXPECT_EQ(C.Label->text(), QString::fromUtf8(C.Text));
    }
    struct Button { QAbstractButton* Control; const char* Text; };
    const Button Buttons[] = {
        {F.OkButton, "OK"},        {F.CancelButton, "Cancel"},  {F.RBOnce, "Once or manual add"},
        {F.RBDaySel, "Choise day's"}, {F.ChBSun, "Sunday"},     {F.ChBMon, "Monday"},
        {F.ChBTue, "Tuesday"},     {F.ChBWen, "Wednesday"},     {F.ChBTh, "Thursday"},
        {F.ChBFr, "Friday"},       {F.ChBSat, "Saturday"},      {F.ChShOldEv, "Show old tasks"},
    };
    for (const Button& B : Buttons)
        EXPECT_EQ(B.Control->text(), QString::fromUtf8(B.Text));
    EXPECT_TRUE(F.OkButton->isDefault());
    EXPECT_TRUE(F.RBOnce->isChecked());
    EXPECT_FALSE(F.RBDaySel->isChecked());
    for (QCheckBox* Box : {F.ChBSun, F.ChBMon, F.ChBTue, F.ChBWen, F.ChBTh, F.ChBFr, F.ChBSat,
                           F.ChShOldEv}) {
        EXPECT_FALSE(Box->isEnabled()) << Box->text().toStdString();
        EXPECT_FALSE(Box->isChecked()) << Box->text().toStdString();
    }
    EXPECT_TRUE(F.ShMes->text().isEmpty());
    EXPECT_TRUE(F.LnMes->toPlainText().isEmpty());
}

TEST_F(Editor, CallerTextsReplaceTheCaptionsAndFit)
{
    TEditorTexts Texts;
    // Default TEditorTexts. The literals checked below are what those defaults put on the
    // controls, and Label5 keeps its own caption.
    Form->ApplyTexts(Texts);
    TForm2& F = *Form;
    EXPECT_EQ(F.Label4->text(), Texts.StartTaskAddForm);
    EXPECT_EQ(F.Label1->text(), Texts.DeadLineTaskAddForm);
    EXPECT_EQ(F.Label2->text(), Texts.ShortDescAddForm);
    EXPECT_EQ(F.Label3->text(), QStringLiteral("Long task description (255 charaters)"));
    EXPECT_EQ(F.RBOnce->text(), QStringLiteral("Once"));
    EXPECT_EQ(F.RBDaySel->text(), QStringLiteral("Choose day's"));
    EXPECT_EQ(F.ChBWen->text(), Texts.WenAddForm);
    EXPECT_EQ(F.ChShOldEv->text(), Texts.ShOldTasks);
    EXPECT_EQ(F.Label5->text(), QStringLiteral("Nearest's deadline's:"));

    // Nothing is cut off and no label runs under a counter or a picker.
    for (QAbstractButton* B : std::initializer_list<QAbstractButton*>{
             F.RBOnce, F.RBDaySel, F.ChBSun, F.ChBMon, F.ChBTue, F.ChBWen, F.ChBTh, F.ChBFr,
             F.ChBSat, F.ChShOldEv, F.OkButton, F.CancelButton})
        EXPECT_LE(B->sizeHint().width(), B->width()) << B->text().toStdString();
    // The strict comparisons leave at least a pixel between each caption and the counter or picker
    // next to it.
    EXPECT_LT(F.Label2->geometry().right(), F.Panel1->x());
    EXPECT_LT(F.Label3->geometry().right(), F.Panel2->x());
    EXPECT_LE(F.Label4->geometry().bottom(), F.DTPDateStart->y());
    EXPECT_LE(F.Label1->geometry().bottom(), F.DateTime->y());
    EXPECT_LT(F.Label5->geometry().right(), F.GroupBox1->width());

    // The warning text is the caller's.
    Form->DTPDateStart->SetValue(IncDay(Now, 2));
    Form->SetStartEndMessage(QStringLiteral("Start later than the end"));
    Form->DTPDateStartExit();
    EXPECT_EQ(Warnings, QStringList{QStringLiteral("Warning: Start later than the end")});
}

TEST_F(Editor, PickersTakeThreeClockReadingsDeadlineFirstAndMarkNothing)
{
    // The step is set before Create so that every reading made while the dialog is built differs.
    // Trace: the calendar takes Now (.250), the deadline Now+1 ms (.251, then moved one day
    // ahead), the start date .252 and the start time .253.
    ClockStep = OneMillisecond;
    Create();
    // The calendar's reading comes first, then the deadline's and the two starts'.
    const TDateTime Deadline = IncDay(Now + OneMillisecond, 1);
    EXPECT_EQ(Form->DateTime->Value(), Deadline);
    EXPECT_EQ(Form->DateTimePicker1->Value(), Deadline);
    EXPECT_EQ(Form->DTPDateStart->Value(), EncodeDateTime(2026, 5, 13, 9, 30, 15, 252));
    EXPECT_EQ(Form->DTPTimeStart->Value(), EncodeDateTime(2026, 5, 13, 9, 30, 15, 253));
    // Setting the pickers is no change: tomorrow's deadline is not marked yet.
    EXPECT_EQ(Marked(*Form->DeadlineCalendar), std::vector<int>{});
    // The calendar's current cell is today's date, the 13th, not the deadline's.
    EXPECT_EQ(Form->DeadlineCalendar->CellText(Form->DeadlineCalendar->Col(),
                                               Form->DeadlineCalendar->Row()),
              QStringLiteral("13"));
}

TEST_F(Editor, KeyboardOrderStartsAtTheDeadlineAndEndsAtTheStart)
{
    Show();
    TForm2& F = *Form;
    // The mode buttons are one stop: the checked one. The weekday boxes take
    // part when they are enabled.
    const std::vector<QWidget*> OnceOrder = {
        F.DateTime,     F.DateTimePicker1, F.ShMes,        F.LnMes,       F.OkButton,
        F.CancelButton, F.RBOnce,          F.DTPDateStart, F.DTPTimeStart, F.DateTime};
    const std::vector<QWidget*> WeekdayOrder = {
        F.DateTime, F.DateTimePicker1, F.ShMes,  F.LnMes,  F.OkButton, F.CancelButton,
        F.RBDaySel, F.ChBMon,          F.ChBTue, F.ChBWen, F.ChBTh,    F.ChBFr,
        F.ChBSat,   F.ChBSun,          F.ChShOldEv, F.DTPDateStart, F.DTPTimeStart, F.DateTime};
    // The order wraps, so the last step of each list is back at DateTime. The backward loop starts
    // at size-1 and tests indices size-2 down to 0. For the 10-entry OnceOrder it runs from
    // DateTime through DTPTimeStart (8) back to DateTime (0).
    for (const std::vector<QWidget*>* Order : {&OnceOrder, &WeekdayOrder}) {
        // Weekday mode enables the boxes, which joins them to the chain. Sunday comes after
        // Saturday in the tab order even though its box is placed first.
        if (Order == &WeekdayOrder)
            F.RBDaySel->click();
        F.DateTime->setFocus();
        for (std::size_t i = 1; i < Order->size(); ++i) {
            Press(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), (*Order)[i])
                << "step " << i << ": " << QApplication::focusWidget()->objectName().toStdString();
        }
        for (std::size_t i = Order->size() - 1; i-- > 0;) {
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), (*Order)[i])
                << "back to " << i << ": "
                << QApplication::focusWidget()->objectName().toStdString();
        }
    }
    EXPECT_TRUE(Warnings.isEmpty());

    // Arrow keys choose the mode.
    F.RBDaySel->setFocus(Qt::TabFocusReason);
    // Up from RBDaySel checks RBOnce, and that disables the weekday boxes again.
    Press(Qt::Key_Up);
    EXPECT_TRUE(F.RBOnce->isChecked());
    EXPECT_FALSE(F.ChBMon->isEnabled());
}

TEST_F(Editor, OpensCentredWithTheFocusInTheDeadlineDatePicker)
{
    Show();
    EXPECT_EQ(Form->frameGeometry().center(), Form->screen()->geometry().center());
    EXPECT_EQ(QApplication::focusWidget(), Form->DateTime);
}

// A picker holds a full date and time: the date picker's deadline starts as tomorrow at Now's
// time, 9:30:15.250.
TEST_F(Editor, PickersKeepTheOtherHalfOfTheirValue)
{
    Show();
    // Choosing a date (as the drop-down calendar does) keeps the time.
    Form->DateTime->setDate(QDate(2026, 6, 2));
    EXPECT_EQ(Form->DateTime->Value(), EncodeDateTime(2026, 6, 2, 9, 30, 15, 250));
    // Arrow keys step the field under the cursor; typed digits replace it.
    Form->DateTime->setFocus(Qt::TabFocusReason);
    // A tab-focused date picker puts its cursor on the day field, so Up steps June 2 to June 3.
    // The typed "20" then replaces the day with 20.
    Press(Qt::Key_Up);
    EXPECT_EQ(Form->DateTime->Value(), EncodeDateTime(2026, 6, 3, 9, 30, 15, 250));
    Form->DateTime->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20"));
    EXPECT_EQ(Form->DateTime->Value(), EncodeDateTime(2026, 6, 20, 9, 30, 15, 250));

    // A time picker keeps its date.
    Form->DateTimePicker1->setFocus(Qt::TabFocusReason);
    // In the time picker the hour field has the cursor: Up takes 9 to 10 and "07" sets 7. The date
    // stays the deadline's, May 14.
    Press(Qt::Key_Up);
    EXPECT_EQ(Form->DateTimePicker1->Value(), EncodeDateTime(2026, 5, 14, 10, 30, 15, 250));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("07"));
    EXPECT_EQ(Form->DateTimePicker1->Value(), EncodeDateTime(2026, 5, 14, 7, 30, 15, 250));
    // Tab leaves the picker instead of walking its fields.
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form->ShMes);
}

TEST_F(Editor, OkMergesTheTimesAndHandsBackWhatTheControlsHold)
{
    Show();
    TForm2& F = *Form;
    F.DateTime->setDate(QDate(2026, 5, 20));
    F.DateTimePicker1->setTime(QTime(17, 45, 0));
    F.DTPDateStart->setDate(QDate(2026, 5, 18));
    F.DTPTimeStart->setTime(QTime(8, 0, 5, 125));
    QTest::keyClicks(F.ShMes, QStringLiteral("Dentist"));
    F.LnMes->setPlainText(QStringLiteral("Bring the card\n\nSecond floor"));
    F.RBDaySel->click();
    F.ChBMon->click();
    F.ChBTh->click();
    F.ChShOldEv->click();
    F.OkButton->click();

    EXPECT_EQ(F.result(), QDialog::Accepted);
    EXPECT_FALSE(F.isVisible());
    // The deadline joins DateTime's date with DateTimePicker1's time, and the start joins
    // DTPDateStart's date with DTPTimeStart's time down to the 125 ms. The memo is split at line
    // breaks, so its empty middle line stays an empty string.
    const TEditorValues V = F.ReadValues();
    EXPECT_EQ(V.Deadline, EncodeDateTime(2026, 5, 20, 17, 45, 0));
    EXPECT_EQ(V.Start, EncodeDateTime(2026, 5, 18, 8, 0, 5, 125));
    EXPECT_EQ(V.ShortText, "Dentist");
    EXPECT_EQ(V.LongText, (std::vector<std::string>{"Bring the card", "", "Second floor"}));
    EXPECT_FALSE(V.Once);
    EXPECT_TRUE(V.ByWeekdays);
    EXPECT_TRUE(V.Monday && V.Thursday && V.ShowOld);
    EXPECT_FALSE(V.Sunday || V.Tuesday || V.Wednesday || V.Friday || V.Saturday);
    EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(Editor, OkHandsBackAStartAfterTheDeadlineUnchanged)
{
    Show();
    TForm2& F = *Form;
    // The deadline is tomorrow, the 14th. No warning is expected, because the focus never leaves a
    // start picker.
    F.DTPDateStart->setDate(QDate(2026, 5, 16));   // two days after the deadline's date
    F.DTPTimeStart->setTime(QTime(10, 0));
    F.OkButton->click();
    EXPECT_EQ(F.result(), QDialog::Accepted);
    const TEditorValues V = F.ReadValues();
    EXPECT_EQ(V.Start, EncodeDateTime(2026, 5, 16, 10, 0, 0));
    // The deadline keeps the reading taken at construction, one day after Now.
    EXPECT_EQ(V.Deadline, IncDay(Now, 1));
    EXPECT_TRUE(V.Once);
    EXPECT_TRUE(V.ShortText.empty());
    EXPECT_TRUE(V.LongText.empty());
    EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(Editor, ClickingOkFromAStartPickerClosesWithoutAWarning)
{
    Show();
    Form->DTPDateStart->setDate(QDate(2026, 5, 16));
    Form->DTPTimeStart->setFocus(Qt::TabFocusReason);
    // The press takes the focus to the button, the release closes the dialog.
    QTest::mouseClick(Form->OkButton, Qt::LeftButton);
    Settle();
    EXPECT_EQ(Form->result(), QDialog::Accepted);
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_EQ(Form->ReadValues().Start, EncodeDateTime(2026, 5, 16, 9, 30, 15, 250));
}

TEST_F(Editor, EnterIsOkExceptInTheMemo)
{
    Show();
    // -1 makes sure that Accepted below comes from the Return key and is not left over from an
    // earlier result.
    Form->setResult(-1);
    Form->LnMes->setFocus();
    Press(Qt::Key_A);
    Press(Qt::Key_Return);
    Press(Qt::Key_B);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Form->LnMes->toPlainText(), QStringLiteral("a\nb"));
    // "a\nb" shows 2, so the long-text counter counts characters used, leaving line breaks out.
    EXPECT_EQ(Form->Panel2->text(), QStringLiteral("2"));

    Form->ShMes->setFocus();
    Press(Qt::Key_Return);
    EXPECT_EQ(Form->result(), QDialog::Accepted);
    EXPECT_FALSE(Form->isVisible());
}

TEST_F(Editor, EscCancelAndClosingTheWindowCancel)
{
    enum class TWay { Esc, CancelButton, Close };
    for (const TWay Way : {TWay::Esc, TWay::CancelButton, TWay::Close}) {
        // Each way gets its own freshly built dialog.
        Create();
        Show();
        Form->setResult(-1);
        switch (Way) {
        case TWay::Esc: Press(Qt::Key_Escape); break;
        case TWay::CancelButton: Form->CancelButton->click(); break;
        case TWay::Close: Form->close(); break;
        }
        EXPECT_EQ(Form->result(), QDialog::Rejected) << static_cast<int>(Way);
        EXPECT_FALSE(Form->isVisible());
    }
}

TEST_F(Editor, StartAfterDeadlineWarnsOnLeavingAStartPicker)
{
    Show();
    Form->SetStartEndMessage(QStringLiteral("Start time must be before of the end time!"));
    const QString Warning = QStringLiteral("Warning: Start time must be before of the end time!");
    // The start date one day after the deadline's date.
    Form->DTPDateStart->setDate(QDate(2026, 5, 15));
    Form->DTPDateStart->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);   // from the start date to the start time
    EXPECT_EQ(Warnings, QStringList{Warning});
    EXPECT_EQ(QApplication::focusWidget(), Form->DTPTimeStart);

    // Leaving the start time gives a warning and pulls the focus back, so a second Tab lands on
    // DTPTimeStart again.
    Press(Qt::Key_Tab);   // from the start time: the warning, and the focus comes back
    EXPECT_EQ(Warnings, (QStringList{Warning, Warning}));
    EXPECT_EQ(QApplication::focusWidget(), Form->DTPTimeStart);

    // Back to the start date: one warning, not a second one for the focus
    // that the dialog itself moves.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Warnings.size(), 3);
    EXPECT_EQ(QApplication::focusWidget(), Form->DTPTimeStart);

    // The focus goes to another control with the mouse as well.
    Form->ShMes->setFocus(Qt::MouseFocusReason);
    Settle();
    // A focus change by mouse warns as well, which makes the fourth warning, and the focus is
    // pulled back once more.
    EXPECT_EQ(Warnings.size(), 4);
    EXPECT_EQ(QApplication::focusWidget(), Form->DTPTimeStart);
    // The values stay as they were.
    EXPECT_EQ(Form->DTPDateStart->date(), QDate(2026, 5, 15));
}

TEST_F(Editor, StartBeforeTheDeadlinesDateNeverWarnsWhateverTheTimes)
{
    Show();
    // The 13th is a day before the deadline's date, so even 23:59:59 against a deadline time of
    // 00:00 passes.
    Form->DTPDateStart->setDate(QDate(2026, 5, 13));
    Form->DTPTimeStart->setTime(QTime(23, 59, 59));
    Form->DateTimePicker1->setTime(QTime(0, 0));
    Form->DTPDateStart->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Form->DTPDateStart->setFocus(Qt::MouseFocusReason);
    Form->OkButton->setFocus(Qt::MouseFocusReason);
    Settle();
    EXPECT_TRUE(Warnings.isEmpty());
    // Equal values pass as well.
    Form->DTPDateStart->SetValue(Form->DateTime->Value());
    Form->DTPDateStartExit();
    Form->DTPTimeStartExit();
    EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(Editor, CountersFollowEveryChangeOfTheirTexts)
{
    Show();
    TForm2& F = *Form;
    QTest::keyClicks(F.ShMes, QStringLiteral("abc"));
    // The short-text counter shows what is left of 50: after "abc" 50 - 3 = 47.
    EXPECT_EQ(F.Panel1->text(), QStringLiteral("47"));
    F.ShMes->setText(QString(50, QLatin1Char('x')));
    EXPECT_EQ(F.Panel1->text(), QStringLiteral("0"));
    F.ShMes->clear();
    EXPECT_EQ(F.Panel1->text(), QStringLiteral("50"));
    Paste(F.ShMes, Smiley + QStringLiteral("de"));
    // Smiley + "de" also leaves 47, so code points are counted here, not UTF-16 units.
    EXPECT_EQ(F.Panel1->text(), QStringLiteral("47"));

    F.LnMes->setPlainText(QStringLiteral("ab\n\ncde"));
    // "ab\n\ncde" shows 5: the two line breaks are not counted.
    EXPECT_EQ(F.Panel2->text(), QStringLiteral("5"));
    F.LnMes->moveCursor(QTextCursor::End);
    Paste(F.LnMes, QStringLiteral("\r\nfg") + Smiley);
    EXPECT_EQ(F.LnMes->toPlainText(), QStringLiteral("ab\n\ncde\nfg") + Smiley);
    // The pasted "\r\n" becomes a single "\n". The count is then 5 + "fg" + the smiley = 8.
    EXPECT_EQ(F.Panel2->text(), QStringLiteral("8"));
    // A paste with the mouse arrives without a key.
    F.LnMes->insertPlainText(QStringLiteral("hij"));
    EXPECT_EQ(F.Panel2->text(), QStringLiteral("11"));
}

TEST_F(Editor, ShortTextTakesFiftyCharactersAndAPasteIsCut)
{
    Show();
    TForm2& F = *Form;
    F.ShMes->setFocus();
    QTest::keyClicks(F.ShMes, QString(46, QLatin1Char('a')));
    F.ShMes->setCursorPosition(2);
    Paste(F.ShMes, Smiley + Smiley + Smiley + QStringLiteral("bcdef"));
    // 46 code points leave room for 4, so the 8 pasted ones are cut to the three smileys and "b",
    // inserted at position 2.
    EXPECT_EQ(F.ShMes->text(), QStringLiteral("aa") + Smiley + Smiley + Smiley + QStringLiteral("b")
                                   + QString(44, QLatin1Char('a')));
    // Cursor positions count UTF-16 units: 2 + 3 smileys × 2 + 1 = 9.
    EXPECT_EQ(F.ShMes->cursorPosition(), 2 + 6 + 1);
    EXPECT_EQ(F.Panel1->text(), QStringLiteral("0"));
    QTest::keyClick(F.ShMes, Qt::Key_Z);
    EXPECT_EQ(CodePointCount(F.ShMes->text()), 50);
    EXPECT_FALSE(F.ShMes->text().contains(QLatin1Char('z')));
    // Deleting makes room again.
    QTest::keyClick(F.ShMes, Qt::Key_Backspace);
    // Backspace removes the "b" just before the cursor, and that frees one place for the "z".
    QTest::keyClick(F.ShMes, Qt::Key_Z);
    EXPECT_TRUE(F.ShMes->text().contains(QLatin1Char('z')));
    // Three smileys at 4 bytes each, plus 47 one-byte letters.
    EXPECT_EQ(F.ReadValues().ShortText.size(), 4u * 3 + 47);   // UTF-8 bytes
}

TEST_F(Editor, LongTextTakes2550CharactersLineBreaksIncluded)
{
    Show();
    TForm2& F = *Form;
    // 1000 + 1 line break + 1546 = 2547 code points, so only the first 3 of the pasted "12",
    // smiley, "345" fit.
    F.LnMes->setPlainText(QString(1000, QLatin1Char('a')) + QLatin1Char('\n')
                          + QString(1546, QLatin1Char('b')));
    F.LnMes->setFocus();
    F.LnMes->moveCursor(QTextCursor::End);
    Paste(F.LnMes, QStringLiteral("12") + Smiley + QStringLiteral("345"));
    EXPECT_EQ(CodePointCount(F.LnMes->toPlainText()), 2550);
    EXPECT_TRUE(F.LnMes->toPlainText().endsWith(QStringLiteral("12") + Smiley));
    // 2550 minus the one line break gives 2549 on the counter.
    EXPECT_EQ(F.Panel2->text(), QStringLiteral("2549"));
    // At the limit a Return is refused like any other character.
    Press(Qt::Key_Return);
    Press(Qt::Key_X);
    EXPECT_EQ(CodePointCount(F.LnMes->toPlainText()), 2550);
    // Typing over a selection replaces it.
    F.LnMes->moveCursor(QTextCursor::Start);
    F.LnMes->moveCursor(QTextCursor::Right, QTextCursor::KeepAnchor);
    Press(Qt::Key_X);
    EXPECT_TRUE(F.LnMes->toPlainText().startsWith(QStringLiteral("xa")));
    EXPECT_EQ(CodePointCount(F.LnMes->toPlainText()), 2550);
}

TEST_F(Editor, MarksFollowTheBoxesAndTheDeadlineDate)
{
    Show();
    TForm2& F = *Form;
    TMyCalendar& Calendar = *F.DeadlineCalendar;
    // Once mode: a user's change of the deadline's date marks it.
    F.DateTime->setFocus(Qt::TabFocusReason);
    // Up steps the deadline's day from the 14th to the 15th. A change made by the user in Once
    // mode marks only the deadline's day.
    Press(Qt::Key_Up);   // the 15th
    EXPECT_EQ(Marked(Calendar), std::vector<int>{15});
    // The time pickers do not recompute.
    Calendar.MarkedDays = 1u << 3;
    F.DateTimePicker1->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Up);
    F.DTPTimeStart->setTime(QTime(1, 2, 3));
    EXPECT_EQ(Marked(Calendar), std::vector<int>{3});
    // A change of the start date does (the result does not depend on it).
    F.DTPDateStart->setDate(QDate(2026, 5, 1));
    EXPECT_EQ(Marked(Calendar), std::vector<int>{15});

    // Weekday mode: the radio button alone does not recompute.
    F.RBDaySel->click();
    EXPECT_TRUE(F.ChBTue->isEnabled());
    EXPECT_TRUE(F.ChShOldEv->isEnabled());
    EXPECT_EQ(Marked(Calendar), std::vector<int>{15});
    F.ChBTue->click();
    // Tuesdays after Wednesday the 13th: 19 and 26. The deadline's 15th is not marked on its own
    // in this mode.
    EXPECT_EQ(Marked(Calendar), (std::vector<int>{19, 26}));
    F.ChBFr->click();
    // The 15th is a Friday, and so are 22 and 29.
    EXPECT_EQ(Marked(Calendar), (std::vector<int>{15, 19, 22, 26, 29}));
    F.ChBWen->click();   // only today's weekday counts from next week on
    F.ChBTue->click();
    F.ChBFr->click();
    // Today's own weekday leaves out today, the 13th, and marks only 20 and 27.
    EXPECT_EQ(Marked(Calendar), (std::vector<int>{20, 27}));
    F.ChBWen->click();
    EXPECT_EQ(Marked(Calendar), std::vector<int>{});

    const QImage Image = Calendar.grab().toImage();
    // Cell (3, 3) is not painted the mark colour (0, 255, 255) once no day is marked.
    EXPECT_NE(Image.pixelColor(Calendar.CellRect(3, 3).topLeft() + QPoint(1, 1)),
              QColor(0, 255, 255));
}

TEST_F(Editor, SwitchingToOnceUnchecksTheBoxesAndLeavesTheDeadlineMarked)
{
    Show();
    TForm2& F = *Form;
    F.DateTime->setDate(QDate(2026, 5, 21));
    F.RBDaySel->click();
    F.ChBMon->click();
    F.ChBSat->click();
    F.ChShOldEv->click();
    // The deadline moved to Thursday the 21st. Mondays are 18 and 25 and Saturdays 16, 23 and 30,
    // and the 21st itself is not among them.
    EXPECT_EQ(Marked(*F.DeadlineCalendar), (std::vector<int>{16, 18, 23, 25, 30}));
    F.RBOnce->click();
    for (QCheckBox* Box : {F.ChBSun, F.ChBMon, F.ChBTue, F.ChBWen, F.ChBTh, F.ChBFr, F.ChBSat,
                           F.ChShOldEv}) {
        EXPECT_FALSE(Box->isEnabled()) << Box->text().toStdString();
        EXPECT_FALSE(Box->isChecked()) << Box->text().toStdString();
    }
    // Back in Once mode only the deadline's day is marked, and the grab checks that its cell is
    // painted the mark colour.
    EXPECT_EQ(Marked(*F.DeadlineCalendar), std::vector<int>{21});
    const QImage Image = F.DeadlineCalendar->grab().toImage();
    const TGridCell Cell = CalendarCellOfDay(21, F.DeadlineCalendar->DayOffset());
    EXPECT_EQ(Image.pixelColor(F.DeadlineCalendar->CellRect(Cell.Col, Cell.Row).topLeft()
                               + QPoint(1, 1)),
              QColor(0, 255, 255));

    // With no box checked the switch leaves the calendar as it was.
    F.DeadlineCalendar->MarkedDays = 1u << 7;
    F.RBDaySel->click();
    F.RBOnce->click();
    EXPECT_EQ(Marked(*F.DeadlineCalendar), std::vector<int>{7});
}

TEST_F(Editor, PresetForAnEditShowsTheTaskAndReadsItBack)
{
    TEditorValues Task;
    Task.Deadline = EncodeDateTime(2026, 5, 18, 7, 15, 0, 500);
    Task.Start = EncodeDateTime(2026, 5, 11, 7, 15, 0);
    Task.ShortText = "Gym \xF0\x9F\x98\x80";
    Task.LongText = {"ab", "", "cde", ""};
    Task.Once = false;
    Task.ByWeekdays = true;
    Task.Monday = true;
    Task.Thursday = true;
    Task.ShowOld = true;
    Form->PresetFromTask(Task);
    TForm2& F = *Form;

    EXPECT_EQ(F.DateTimePicker1->Value(), Task.Deadline);
    EXPECT_EQ(F.DTPTimeStart->Value(), Task.Start);
    for (QCheckBox* Box : {F.ChBSun, F.ChBMon, F.ChBTue, F.ChBWen, F.ChBTh, F.ChBFr, F.ChBSat,
                           F.ChShOldEv})
        EXPECT_TRUE(Box->isEnabled()) << Box->text().toStdString();
    // Marks are counted from today, not from the deadline: Thursdays 14, 21 and 28 and Mondays 18
    // and 25 of May.
    EXPECT_EQ(Marked(*F.DeadlineCalendar), (std::vector<int>{14, 18, 21, 25, 28}));
    EXPECT_EQ(F.Panel1->text(), QStringLiteral("45"));
    // Four lines of 2, 0, 3 and 0 characters give 5, since line breaks are not counted.
    EXPECT_EQ(F.Panel2->text(), QStringLiteral("5"));
    // The trailing empty line of LongText survives the round trip, and OK changes nothing of what
    // was preset.
    EXPECT_EQ(F.ReadValues(), Task);
    EXPECT_TRUE(Warnings.isEmpty());

    Show();
    F.OkButton->click();
    EXPECT_EQ(F.ReadValues(), Task);
}

TEST_F(Editor, PresetOfAOnceTaskKeepsTheBoxesDisabled)
{
    struct Case { bool Once, ByWeekdays; };
    for (const Case C : {Case{true, false}, Case{false, false}}) {
        Create();
        TEditorValues Task;
        Task.Deadline = EncodeDateTime(2026, 5, 30, 18, 0, 0);
        Task.Start = EncodeDateTime(2026, 5, 1, 8, 0, 0);
        Task.Once = C.Once;
        Task.ByWeekdays = C.ByWeekdays;
        Task.Friday = true;   // a box may be set without weekday mode
        Form->PresetFromTask(Task);
        // Without weekday mode the box stays disabled but keeps its checked state, and ReadValues
        // still hands it back. Only the deadline's 30th is marked.
        EXPECT_FALSE(Form->ChBFr->isEnabled());
        EXPECT_TRUE(Form->ChBFr->isChecked());
        EXPECT_EQ(Marked(*Form->DeadlineCalendar), std::vector<int>{30});
        EXPECT_EQ(Form->Panel1->text(), QStringLiteral("50"));
        EXPECT_EQ(Form->Panel2->text(), QStringLiteral("0"));
        EXPECT_EQ(Form->ReadValues(), Task) << C.Once;
    }
}

}   // namespace
