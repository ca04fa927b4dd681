// The main window's settings and texts: the language file and the settings
// file read at start, the settings written at shutdown, the menu texts and the
// options dialog.
#include "reminder.h"

#include "customize.h"

#include <QAction>
#include <QMenu>

void TMainForm::LoadLanguageFile()
{
    Texts = LoadLanguage(FirstExistingFile(Env.Files.LanguageFiles));
    ApplyMenuTexts();
}

void TMainForm::ApplyMenuTexts()
{
    // An "&" marks the letter of an item's keyboard mnemonic, as Qt's menus
    // read it.
    Actions1->setTitle(Texts.ActionsMnu);
    Add1->setText(Texts.AddMnu);
    Changefont2->setText(Texts.ChFontMnu);
    Cust1->setText(Texts.CustomizeMnu);
    Exit1->setText(Texts.ExitMnu);
    Help1->setTitle(Texts.HlpMnu);
    Help2->setText(Texts.FHlpMnu);
    About1->setText(Texts.AboutMnu);
    Show1->setText(Texts.ShowTrMnu);
    Hide1->setText(Texts.Hide);
    Exit2->setText(Texts.ExitTrMnu);
    ApplyContextMenuTexts();
}

void TMainForm::LoadSettingsFile()
{
    const TWindowGeometry Current{Left(), Top(), Width(), Height()};
    Settings = LoadSettings(Env.Files.SettingsFile, Current);
    // At every start, so that a program that has moved registers its new
    // place.
    if (Env.ApplyAutostart)
        Env.ApplyAutostart(Settings.Autostart);
    if (!Settings.SavePosSize)
        return;
    // A monitor unplugged since: the window comes onto the nearest screen.
    if (Env.WorkAreas)
        Settings.Window = ReachableGeometry(Settings.Window, Env.WorkAreas());
    const TWindowGeometry& Saved = Settings.Window;
    SetBounds(Saved.X, Top(), Width(), Height());
    SetBounds(Left(), Saved.Y, Width(), Height());
    SetBounds(Left(), Top(), Saved.Width, Height());
    SetBounds(Left(), Top(), Width(), Saved.Height);
}

void TMainForm::WriteSettingsFile()
{
    // Left() is the slid-out Left while auto-hide has the window off its edge.
    const TWindowGeometry Now{Left(), Top(), Width(), Height()};
    try {
        WriteSettings(Env.Files.SettingsFile, Settings, Now);
    } catch (const EIniWriteError& Error) {
        // Told where the shutdown tells its other failures (standard error
        // after a termination signal).
        ReportShutdownFailure(QString::fromStdString(Error.what()), ShutdownReportTo);
    }
}

void TMainForm::Cust1Click()
{
    DragBlocked = false;
    const std::optional<TSettings> Chosen = RunCustomizeForm(
        Settings, Texts, this, Env.RunDialog ? TDialogRunner(Env.RunDialog) : TDialogRunner(ExecDialog));
    if (!Chosen)
        return;
    Settings = *Chosen;
    if (!Settings.AutoHide)
        BringFullyOnScreen();
    if (Env.ApplyAutostart)
        Env.ApplyAutostart(Settings.Autostart);
    ClearTaskList();
    BuildTaskList();
}
