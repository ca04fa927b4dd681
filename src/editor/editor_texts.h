#pragma once
// The editor's interface texts from section "Add form" of the language file,
// with their built-in defaults (the language table's defaults for that section
// as well). The caller sets the window caption itself
// ("Norvella : " and the add or the edit caption); TForm2::ApplyTexts puts
// the others in place.

#include <QString>

struct TEditorTexts {
    QString CaptionAddAddForm = QStringLiteral("Add new task");
    QString CaptionEditAddForm = QStringLiteral("Edit selected task");
    QString StartTaskAddForm = QStringLiteral("Choose date and time of task beginning");
    QString DeadLineTaskAddForm = QStringLiteral("Choose date and time of task deadline");
    QString ShortDescAddForm = QStringLiteral("Short task description (50 characters)");
    QString LongDescAddForm = QStringLiteral("Long task description (255 charaters)");
    QString OnceAddForm = QStringLiteral("Once");
    QString ChooseAddForm = QStringLiteral("Choose day's");
    QString SunAddForm = QStringLiteral("Sunday");
    QString MonAddForm = QStringLiteral("Monday");
    QString TueAddForm = QStringLiteral("Tuesday");
    QString WenAddForm = QStringLiteral("Wednesday");
    QString ThrAddForm = QStringLiteral("Thursday");
    QString FriAddForm = QStringLiteral("Friday");
    QString SatAddForm = QStringLiteral("Saturday");
    QString ShOldTasks = QStringLiteral("Show old tasks");
    QString StartEndMess = QStringLiteral("Start time must be before of the end time!");

    bool operator==(const TEditorTexts&) const = default;
};
