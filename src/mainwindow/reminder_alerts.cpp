// The reminder timer and the alert boxes.
#include "reminder.h"

#include <QTimer>

void TMainForm::Timer1Timer()
{
    Timer1->stop();
    BuildTaskList();
    Timer1->start();
}

void TMainForm::QueueAlert(const std::string& ShortText, const std::string& LongText,
                           TDateTime Deadline)
{
    (void)ShortText;
    (void)LongText;
    (void)Deadline;
}

void TMainForm::ShowAlerts() {}
