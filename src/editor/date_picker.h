#pragma once
// A date or time picker that holds one full date-and-time: a date picker
// shows only the date and keeps the time of day it holds when another date
// is chosen; a time picker shows only the time and keeps its date. Dates and
// times appear in the user's short formats; a time the user sets where no
// seconds are shown is a whole minute. Tab leaves the picker (Ctrl+Left
// and Ctrl+Right move between its fields, as do Left and Right).

#include "datetime.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QLocale>

// TDateTime is wall-clock time without a zone; the pickers hold it as a
// QDateTime in UTC, so that no daylight-saving gap or overlap moves it.
QDateTime ToQDateTime(TDateTime Value);
TDateTime FromQDateTime(const QDateTime& Value);

enum class TPickerKind { Date, Time };

// The display format of a picker: the locale's short date format (with a
// four-digit year) or its short time format.
QString PickerFormat(TPickerKind Kind, const QLocale& Locale);

class TDateTimePicker : public QDateTimeEdit {
    Q_OBJECT

public:
    TDateTimePicker(TPickerKind Kind, QWidget* Parent);

    TPickerKind Kind() const { return PickerKind; }
    // The full date-and-time the picker holds.
    TDateTime Value() const;
    // Sets the value from code: no change is signalled. A moment the picker
    // cannot show (before the year 100, or not a moment at all) is ignored.
    void SetValue(TDateTime Value);

signals:
    // The keyboard focus went to another control of the window (not to a
    // popup, nor away with the whole window).
    void Exit();

protected:
    bool focusNextPrevChild(bool Next) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    TPickerKind PickerKind;
};
