#include "date_picker.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimeZone>

#include <cmath>

namespace {

// The earliest date a QDateTimeEdit can show.
QDate FirstShownDate()
{
    return QDate(100, 1, 1);
}

}   // namespace

QDateTime ToQDateTime(TDateTime Value)
{
    const TDateParts Parts = DecodeDateTime(Value);
    if (!Parts.Valid)
        return {};
    return QDateTime(QDate(Parts.Year, Parts.Month, Parts.Day),
                     QTime(Parts.Hour, Parts.Minute, Parts.Second, Parts.Millisecond),
                     QTimeZone::utc());
}

TDateTime FromQDateTime(const QDateTime& Value)
{
    if (!Value.isValid())
        return std::nan("");
    const QDate Date = Value.date();
    const QTime Time = Value.time();
    return EncodeDateTime(Date.year(), Date.month(), Date.day(), Time.hour(), Time.minute(),
                          Time.second(), Time.msec());
}

QString PickerFormat(TPickerKind Kind, const QLocale& Locale)
{
    if (Kind == TPickerKind::Time)
        return Locale.timeFormat(QLocale::ShortFormat);
    QString Format = Locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year cannot tell the centuries apart.
    if (!Format.contains(QStringLiteral("yyyy")))
        Format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return Format;
}

TDateTimePicker::TDateTimePicker(TPickerKind Kind, QWidget* Parent)
    : QDateTimeEdit(Parent)
    , PickerKind(Kind)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    setTimeZone(QTimeZone::UTC);
#else
    setTimeSpec(Qt::UTC);
#endif
    setDateTimeRange(QDateTime(FirstShownDate(), QTime(0, 0), QTimeZone::utc()),
                     QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), QTimeZone::utc()));
    setDisplayFormat(PickerFormat(Kind, QLocale::system()));
    setCalendarPopup(Kind == TPickerKind::Date);
    // Each field runs round, as on the desktop's own pickers.
    setWrapping(true);
    // A time the user sets without seconds to see means the whole minute:
    // seconds kept from the clock's reading would set the reminder up to a
    // minute later than the picker shows. (Connected first, so that every
    // other listener reads the whole minute.)
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& When) {
        if (PickerKind != TPickerKind::Time || (displayedSections() & SecondSection))
            return;
        const QTime Time = When.time();
        if (Time.second() == 0 && Time.msec() == 0)
            return;
        const QSignalBlocker Quiet(this);
        setTime(QTime(Time.hour(), Time.minute()));
    });
}

TDateTime TDateTimePicker::Value() const
{
    return FromQDateTime(dateTime());
}

void TDateTimePicker::SetValue(TDateTime Value)
{
    const QDateTime When = ToQDateTime(Value);
    if (!When.isValid() || When.date() < FirstShownDate())
        return;
    const QSignalBlocker Quiet(this);
    setDateTime(When);
}

bool TDateTimePicker::focusNextPrevChild(bool Next)
{
    // Tab goes to the next control, not to the next field.
    return QWidget::focusNextPrevChild(Next);
}

void TDateTimePicker::keyPressEvent(QKeyEvent* Event)
{
    if ((Event->key() == Qt::Key_Left || Event->key() == Qt::Key_Right)
        && Event->modifiers().testFlag(Qt::ControlModifier)) {
        QDateTimeEdit::focusNextPrevChild(Event->key() == Qt::Key_Right);
        Event->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(Event);
}

void TDateTimePicker::focusOutEvent(QFocusEvent* Event)
{
    QDateTimeEdit::focusOutEvent(Event);
    switch (Event->reason()) {
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::MenuBarFocusReason:
        break;
    default:
        emit Exit();
        break;
    }
}
