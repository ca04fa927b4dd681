// The editor's controls, their places, captions and keyboard order.
#include "add_event.h"

#include "ListFont.h"
#include "text_limit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace {

QLabel* NewLabel(QWidget* Parent, int Left, int Top, const QString& Caption)
{
    auto* Label = new QLabel(Caption, Parent);
    Label->move(Left, Top);
    Label->adjustSize();
    return Label;
}

// A small sunken panel showing a counter.
QLabel* NewCounter(QWidget* Parent, const QRect& Bounds, const QString& Caption)
{
    auto* Panel = new QLabel(Caption, Parent);
    Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel->setLineWidth(1);
    Panel->setAlignment(Qt::AlignCenter);
    Panel->setGeometry(Bounds);
    return Panel;
}

TDateTimePicker* NewPicker(QWidget* Parent, TPickerKind Kind, const QRect& Bounds)
{
    auto* Picker = new TDateTimePicker(Kind, Parent);
    Picker->setGeometry(Bounds);
    return Picker;
}

QCheckBox* NewBox(QWidget* Parent, const QRect& Bounds, const QString& Caption)
{
    auto* Box = new QCheckBox(Caption, Parent);
    Box->setGeometry(Bounds);
    Box->setEnabled(false);
    return Box;
}

}   // namespace

// Builds every control except DeadlineCalendar at fixed pixel positions. The left column holds the
// start and deadline pickers, the two texts and the buttons. GroupBox1 on the right holds the mode
// buttons, the weekday boxes and the column headed by Label5.
void TForm2::CreateControls()
{
    // The dialog has the font of the task rows.
    setFont(DefaultListFont());
    // A fixed size, a disabled grip and flags without a maximise button keep the hand-placed
    // layout from being stretched.
    setFixedSize(644, 245);
    setSizeGripEnabled(false);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Label4 = NewLabel(this, 8, 8, QStringLiteral("Choise date and time of start Task"));
    DTPDateStart = NewPicker(this, TPickerKind::Date, QRect(8, 24, 129, 21));
    DTPTimeStart = NewPicker(this, TPickerKind::Time, QRect(144, 24, 89, 21));
    Label1 = NewLabel(this, 8, 48, QStringLiteral("Choise date and time of Task deadline"));
    DateTime = NewPicker(this, TPickerKind::Date, QRect(8, 64, 129, 25));
    DateTimePicker1 = NewPicker(this, TPickerKind::Time, QRect(144, 64, 89, 25));
    Label2 = NewLabel(this, 8, 96, QStringLiteral("Short Task description (50 characters)"));
    Panel1 = NewCounter(this, QRect(240, 96, 57, 17), QStringLiteral("50"));
    ShMes = new QLineEdit(this);
    ShMes->setGeometry(8, 112, 289, 21);
    // The validator caps the short text at ShortTextLimit characters. Panel1 starts at "50", the
    // count shown before anything is typed.
    ShMes->setValidator(new TCharLimitValidator(ShortTextLimit, ShMes));
    Label3 = NewLabel(this, 8, 136, QStringLiteral("Long Task description"));
    // Panel2 stays blank until the caller sets it to "0" or PresetFromTask fills the counters.
    Panel2 = NewCounter(this, QRect(240, 136, 57, 17), QString());
    LnMes = new TLimitedMemo(LongTextLimit, this);
    LnMes->setGeometry(8, 152, 289, 57);
    LnMes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LnMes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without this, Tab would insert a tab into the text instead of moving along the chain built
    // by SetTabOrder.
    LnMes->setTabChangesFocus(true);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setGeometry(40, 216, 105, 25);
    // As the default button, OK is pressed by Enter in the single-line field.
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setGeometry(160, 216, 105, 25);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(304, 0, 337, 241);
    RBOnce = new QRadioButton(QStringLiteral("Once or manual add"), GroupBox1);
    RBOnce->setGeometry(8, 8, 129, 25);
    // Once mode is the starting state, which is why NewBox creates every weekday box and ChShOldEv
    // disabled.
    RBOnce->setChecked(true);
    RBDaySel = new QRadioButton(QStringLiteral("Choise day's"), GroupBox1);
    RBDaySel->setGeometry(8, 31, 113, 17);
    ChBSun = NewBox(GroupBox1, QRect(8, 54, 97, 17), QStringLiteral("Sunday"));
    ChBMon = NewBox(GroupBox1, QRect(8, 77, 97, 17), QStringLiteral("Monday"));
    ChBTue = NewBox(GroupBox1, QRect(8, 100, 97, 17), QStringLiteral("Tuesday"));
    ChBWen = NewBox(GroupBox1, QRect(8, 123, 97, 17), QStringLiteral("Wednesday"));
    ChBTh = NewBox(GroupBox1, QRect(8, 146, 97, 17), QStringLiteral("Thursday"));
    ChBFr = NewBox(GroupBox1, QRect(8, 169, 97, 17), QStringLiteral("Friday"));
    ChBSat = NewBox(GroupBox1, QRect(8, 192, 97, 17), QStringLiteral("Saturday"));
    ChShOldEv = NewBox(GroupBox1, QRect(8, 216, 129, 17), QStringLiteral("Show old tasks"));
    // GroupBox2 is only a one-pixel vertical line that separates the mode column from the column
    // to its right.
    GroupBox2 = new QFrame(GroupBox1);
    GroupBox2->setFrameStyle(QFrame::VLine | QFrame::Plain);
    GroupBox2->setLineWidth(1);
    GroupBox2->setForegroundRole(QPalette::Mid);
    GroupBox2->setGeometry(136, 8, 1, 225);
    Label5 = NewLabel(GroupBox1, 144, 8, QStringLiteral("Nearest's deadline's:"));
}

// Every entry is dereferenced, DeadlineCalendar included. This must therefore run after FormCreate
// has created the calendar, or setObjectName is called through a null pointer.
void TForm2::NameControls()
{
    const std::pair<QWidget*, const char*> Names[] = {
        {Label4, "Label4"},       {DTPDateStart, "DTPDateStart"}, {DTPTimeStart, "DTPTimeStart"},
        {Label1, "Label1"},       {DateTime, "DateTime"},     {DateTimePicker1, "DateTimePicker1"},
        {Label2, "Label2"},       {Panel1, "Panel1"},         {ShMes, "ShMes"},
        {Label3, "Label3"},       {Panel2, "Panel2"},         {LnMes, "LnMes"},
        {OkButton, "OkButton"},   {CancelButton, "CancelButton"}, {GroupBox1, "GroupBox1"},
        {RBOnce, "RBOnce"},       {RBDaySel, "RBDaySel"},     {ChBSun, "ChBSun"},
        {ChBMon, "ChBMon"},       {ChBTue, "ChBTue"},         {ChBWen, "ChBWen"},
        {ChBTh, "ChBTh"},         {ChBFr, "ChBFr"},           {ChBSat, "ChBSat"},
        {ChShOldEv, "ChShOldEv"}, {GroupBox2, "GroupBox2"},   {Label5, "Label5"},
        {DeadlineCalendar, "DeadlineCalendar"},
    };
    for (const auto& [Control, Name] : Names)
        Control->setObjectName(QString::fromLatin1(Name));
}

// Links each control to the one after it, so 18 controls give 17 links. The chain starts at the
// deadline pickers and ends with the start pickers. The weekday boxes run Monday to Sunday, as in
// RecurrenceBoxes, even though Sunday is drawn at the top.
void TForm2::SetTabOrder()
{
    QWidget* const Order[] = {DateTime, DateTimePicker1, ShMes,  LnMes,  OkButton,  CancelButton,
                              RBOnce,   RBDaySel,        ChBMon, ChBTue, ChBWen,    ChBTh,
                              ChBFr,    ChBSat,          ChBSun, ChShOldEv, DTPDateStart,
                              DTPTimeStart};
    for (std::size_t i = 1; i < std::size(Order); ++i)
        setTabOrder(Order[i - 1], Order[i]);
    // The first focus goes to the deadline date, not to the start date, which is the first control
    // on screen.
    DateTime->setFocus();
}
