#pragma once
// TForm2: the task editor dialog. It enters a new task or changes one: start
// and deadline (each a date picker and a time picker), a short and a long
// description, and whether the task happens once or recurs on chosen
// weekdays; a month calendar marks the days of this month on which the task
// falls due. The dialog holds no task of its own: its caller fills it, runs
// it and reads it back.
//
// Use: construct (FormCreate runs: the pickers take the clock's readings),
// set the caption, ApplyTexts, set Panel2 to "0" for a new task or
// PresetFromTask for an edit; run it (exec(), or click OkButton /
// CancelButton from code); after QDialog::Accepted, ReadValues.

#include "MyCalendar.h"
#include "date_picker.h"
#include "datetime.h"
#include "editor_logic.h"
#include "editor_texts.h"
#include "editor_values.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TLimitedMemo;

// A warning box with one OK button.
using TWarningBox =
    std::function<void(QWidget* Parent, const QString& Caption, const QString& Text)>;

// What the dialog takes from the desktop; an empty member stands for the real
// thing.
struct TEditorEnvironment {
    TClock Clock;                         // the local clock
    TWarningBox Warning;                  // a QMessageBox warning
    std::function<bool()> ShiftKeyDown;   // the keyboard's Shift key
};

class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* Parent = nullptr, TEditorEnvironment Environment = {});
    ~TForm2() override;

    // ---- For the caller ----
    // Puts the texts of section "Add form" on their controls (not the
    // caption) and the warning text in place.
    void ApplyTexts(const TEditorTexts& Texts);
    // The text of the warning shown when the start lies after the deadline.
    void SetStartEndMessage(const QString& Text);
    // Fills the dialog with a task to edit: both deadline pickers, both start
    // pickers, the texts, the mode, the weekday boxes (enabled for a weekday
    // task), then the marks and the counters. No change handler runs.
    void PresetFromTask(const TEditorValues& Values);
    // The values the controls hold. After OK the deadline and the start carry
    // the times of day of their time pickers.
    TEditorValues ReadValues() const;
    // Marks the days of this month on which the task falls due, as the mode,
    // the weekday boxes and the deadline say, and repaints the calendar.
    void UpdateMarkedDays();

    // ---- Handlers ----
    void FormCreate();
    // Runs as OK closes the dialog: the date pickers take the times of day
    // of the time pickers.
    void OkButtonClick();
    // The focus left a start picker: a start after the deadline is warned of
    // (and, from the time picker, the focus goes back to it). Nothing else
    // changes.
    void DTPDateStartExit();
    void DTPTimeStartExit();
    void RBDaySelClick();
    void RBOnceClick();
    void WeekdayBoxClick();
    void DateTimeChange();
    void DTPDateStartChange();
    // The counters follow every change of their texts.
    void ShMesChange();
    void LnMesChange();

    // ---- Controls ----
    QLabel* Label4 = nullptr;
    TDateTimePicker* DTPDateStart = nullptr;
    TDateTimePicker* DTPTimeStart = nullptr;
    QLabel* Label1 = nullptr;
    TDateTimePicker* DateTime = nullptr;
    TDateTimePicker* DateTimePicker1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Panel1 = nullptr;
    QLineEdit* ShMes = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Panel2 = nullptr;
    TLimitedMemo* LnMes = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RBOnce = nullptr;
    QRadioButton* RBDaySel = nullptr;
    QCheckBox* ChBSun = nullptr;
    QCheckBox* ChBMon = nullptr;
    QCheckBox* ChBTue = nullptr;
    QCheckBox* ChBWen = nullptr;
    QCheckBox* ChBTh = nullptr;
    QCheckBox* ChBFr = nullptr;
    QCheckBox* ChBSat = nullptr;
    QCheckBox* ChShOldEv = nullptr;
    QFrame* GroupBox2 = nullptr;
    QLabel* Label5 = nullptr;
    // Created by FormCreate, owned by GroupBox1.
    TMyCalendar* DeadlineCalendar = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    // Tab into the mode buttons lands on the checked one.
    bool focusNextPrevChild(bool Next) override;

private:
    void CreateControls();
    // Object names are the controls' names.
    void NameControls();
    void ConnectHandlers();
    void SetTabOrder();
    // The weekday boxes and ChShOldEv, in the order Monday ... Sunday, then
    // ChShOldEv.
    std::vector<QCheckBox*> RecurrenceBoxes() const;
    // A start picker lost the focus to another control: check once the
    // focus has settled.
    void StartPickerExited(void (TForm2::*Check)());
    bool StartAfterDeadline() const;

    TEditorEnvironment Env;
    QString StartEndMessage;
    // Set while the dialog gives the focus back to DTPTimeStart, which is no
    // leaving of the other start picker.
    bool ReturningFocus = false;
    bool Centred = false;
};
