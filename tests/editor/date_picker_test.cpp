// A time picker that does not show seconds: a time the user sets is a whole
// minute, a time set from code keeps what it holds.
#include "date_picker.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

const TDateTime Held = EncodeDateTime(2026, 5, 13, 9, 30, 42, 212);

TEST(TimePicker, AUserChangeWithoutSecondsShownSetsTheWholeMinute)
{
    const struct {
        const char* Format;
        int Second, Millisecond;   // after the user steps the hour up
    } Cases[] = {
        {"HH:mm", 0, 0},
        {"h:mm AP", 0, 0},
        {"HH:mm:ss", 42, 212},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Format);
        TDateTimePicker Picker(TPickerKind::Time, nullptr);
        Picker.setDisplayFormat(QString::fromLatin1(Case.Format));
        Picker.SetValue(Held);
        EXPECT_EQ(Picker.Value(), Held) << "a value set from code is kept whole";
        Picker.setCurrentSection(QDateTimeEdit::HourSection);
        QTest::keyClick(&Picker, Qt::Key_Up);
        EXPECT_EQ(Picker.Value(), EncodeDateTime(2026, 5, 13, 10, 30, Case.Second,
                                                 Case.Millisecond));
    }
}

TEST(TimePicker, ADatePickerKeepsItsTimeOfDayWhole)
{
    TDateTimePicker Picker(TPickerKind::Date, nullptr);
    Picker.SetValue(Held);
    Picker.setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&Picker, Qt::Key_Up);
    EXPECT_EQ(Picker.Value(), EncodeDateTime(2026, 5, 14, 9, 30, 42, 212));
}

}   // namespace
