// The main menu's About command.
#include "reminder.h"

#include "About.h"

void TMainForm::About1Click()
{
    DragBlocked = false;
    ShowAboutBox(this, Texts.VersionAbout, Env.About,
                 [this](QDialog& Dialog) { return RunDialog(Dialog); });
}
