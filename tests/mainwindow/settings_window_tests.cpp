// The settings file and the language file as the main window reads and writes
// them: the menus' texts, the options dialog from the main menu, the options
// taking effect, and the settings written back at shutdown.
#include "main_form_fixture.h"

#include "customize.h"
#include "edge_strip.h"
#include "ini_file.h"
#include "store_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

// Writes Bytes to Path, replacing anything already there. If the file cannot be opened, the fatal
// assertion fails the test and returns from this helper only, so nothing is written.
void WriteFile(const QString& Path, const QByteArray& Bytes)
{
    // QFile closes when it leaves scope, so the bytes are on disk before the form that the caller
    // creates next reads them.
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    File.write(Bytes);
}

// A once-only task with its alert to come (short text, deadline, start).
using store_test::OnceTask;

// Plays the user in the options dialog: Act changes the controls, then the
// dialog closes with Result.
std::function<int(QDialog&)> OptionsAnswer(std::function<void(TCustomizeForm&)> Act, int Result)
{
    // Captures Act and Result by value, so the answer still works after OptionsAnswer has
    // returned. If the shown dialog is not a TCustomizeForm, the cast gives null: the test records
    // a failure, skips Act, and still returns Result. An empty Act closes the dialog with nothing
    // changed.
    return [Act, Result](QDialog& Dialog) {
        auto* Form = dynamic_cast<TCustomizeForm*>(&Dialog);
        EXPECT_NE(Form, nullptr);
        if (Form && Act)
            Act(*Form);
        return Result;
    };
}

// Lets action texts sit beside menu titles in the same table of pairs.
QString MenuText(const QAction* Item) { return Item->text(); }

// A fresh start of the desktop for the next case of a table (the same
// directory).
void Restart(FakeDesktop& Desktop, TDateTime Now)
{
    Desktop.Now = Now;
    Desktop.Cursor = {900, 500};
    Desktop.Answer = true;
    Desktop.Questions = 0;
    Desktop.Quits = 0;
    Desktop.Autostarts.clear();
    Desktop.Warnings.clear();
    Desktop.Errors.clear();
}

// ---- the language file on the menus

TEST_F(MainFormTest, WithoutALanguageFileTheMenusShowTheBuiltInTexts)
{
    TMainForm& F = CreateAndShow();
    // A default-built TTexts means nothing was loaded from a language file.
    EXPECT_EQ(F.Texts, TTexts());
    // Exit appears twice: Exit1 belongs to the main menu and Exit2 to the tray menu, as the tray
    // section of the next test shows.
    const std::pair<QString, const char*> Items[] = {
        {F.Actions1->title(), "Action's"}, {MenuText(F.Add1), "Add task"},
        {MenuText(F.Changefont2), "Change font"}, {MenuText(F.Cust1), "Customize"},
        {MenuText(F.Exit1), "Exit"}, {F.Help1->title(), "Help"}, {MenuText(F.Help2), "F1 Help"},
        {MenuText(F.About1), "About"}, {MenuText(F.Show1), "Show"}, {MenuText(F.Hide1), "Hide"},
        {MenuText(F.Exit2), "Exit"},
    };
    for (const auto& [Shown, Expected] : Items)
        EXPECT_EQ(Shown, QString::fromUtf8(Expected));
    EXPECT_TRUE(F.Cust1->isEnabled());
}

TEST_F(MainFormTest, ALanguageFileRenamesTheMenusAndTheExitQuestion)
{
    // The literal is split after each \xc3\x9f because a hex escape would otherwise also take the
    // following "e", which is a hex digit. The expectations compare against fromUtf8, so the file
    // is read as UTF-8.
    WriteFile(Desktop.File("language.lng"),
              "[Main menu]\n"
              "ActionsMnu=&Aktionen\n"
              "CustomizeMnu=&Anpassen\n"
              "ExitMnu=&Beenden\n"
              "HlpMnu=&Hilfe\n"
              "AboutMnu=\n"
              "[Tray menu]\n"
              "ShowTrMnu=Zeigen\n"
              "Hide=Verbergen\n"
              "ExitTrMnu=Schlie\xc3\x9f" "en\n"
              "[Close Form]\n"
              "CaptionClose=Frage\n"
              "TextClose=Aufgabenliste schlie\xc3\x9f" "en?\n");
    TMainForm& F = CreateAndShow();
    EXPECT_EQ(F.Actions1->title(), QStringLiteral("&Aktionen"));
    EXPECT_EQ(F.Cust1->text(), QStringLiteral("&Anpassen"));
    EXPECT_EQ(F.Exit1->text(), QStringLiteral("&Beenden"));
    EXPECT_EQ(F.Help1->title(), QStringLiteral("&Hilfe"));
    EXPECT_EQ(F.About1->text(), QString()) << "a key with an empty value is an empty text";
    EXPECT_EQ(F.Add1->text(), QStringLiteral("Add task")) << "a missing key keeps its default";
    EXPECT_EQ(F.Show1->text(), QStringLiteral("Zeigen"));
    EXPECT_EQ(F.Hide1->text(), QStringLiteral("Verbergen"));
    EXPECT_EQ(F.Exit2->text(), QString::fromUtf8("Schlie\xc3\x9f" "en"));

    // "Close Form" and "Close form" are one section: both texts reach the
    // question.
    F.Settings.AskBeforeExitFromProgram = true;
    // The question is answered false, so the exit does not go ahead; only the caption and text
    // that reached the question are checked.
    Desktop.Answer = false;
    // trigger runs the Exit action as a click would, and AskBeforeExitFromProgram was set just
    // above so the question is asked.
    F.Exit1->trigger();
    EXPECT_EQ(Desktop.QuestionCaption, QStringLiteral("Frage"));
    EXPECT_EQ(Desktop.QuestionText, QString::fromUtf8("Aufgabenliste schlie\xc3\x9f" "en?"));
}

TEST_F(MainFormTest, AMnemonicOfTheLanguageFileOpensItsMenu)
{
    WriteFile(Desktop.File("language.lng"), "[Main menu]\nActionsMnu=&Aktionen\nHlpMnu=Hi&lfe\n");
    TMainForm& F = CreateAndShow();
    // Alt shortcuts of the menu bar only act in the active window, so F is made active before the
    // key clicks.
    QApplication::setActiveWindow(&F);
    QTest::keyClick(&F, Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(F.Help1->isVisible()) << "Alt+L opens \"Hi&lfe\"";
    // The open popup is closed so that it does not take the next key press meant for the menu bar.
    F.Help1->hide();
    QTest::keyClick(&F, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(F.Actions1->isVisible()) << "Alt+A opens \"&Aktionen\"";
    F.Actions1->hide();
}

// ---- the settings file

TEST_F(MainFormTest, WithoutASettingsFileEveryOptionIsOffAndTheFileIsWrittenAtTheEnd)
{
    TMainForm& F = CreateAndShow();
    TSettings Expected;
    // The position comes from wherever the form was first shown, so the expected window geometry
    // is copied from the form itself.
    Expected.Window = {F.Left(), F.Top(), F.Width(), F.Height()};
    EXPECT_EQ(F.Settings, Expected);
    EXPECT_EQ(Desktop.Autostarts, QList<bool>{false}) << "autostart brought in line at start";
    // The geometry is taken before the form is destroyed, because after reset it can no longer be
    // read.
    const TWindowGeometry AtEnd{F.Left(), F.Top(), F.Width(), F.Height()};
    // Destroying the window writes to-do.ini; before this point the file does not exist to be
    // read.
    Form.reset();
    const TIniFile Ini(Desktop.File("to-do.ini").toStdString());
    for (const TSettingEntry& Entry : SettingEntries) {
        EXPECT_TRUE(Ini.ValueExists("Main", Entry.Key)) << Entry.Key;
        // The default is true, so a key that is missing or not read as a boolean fails this check;
        // only a written false passes.
        EXPECT_FALSE(Ini.ReadBool("Main", Entry.Key, true)) << Entry.Key;
    }
    EXPECT_EQ(Ini.ReadInteger("Window", "X", -1), AtEnd.X);
    EXPECT_EQ(Ini.ReadInteger("Window", "Y", -1), AtEnd.Y);
    EXPECT_EQ(Ini.ReadInteger("Window", "Width", -1), AtEnd.Width);
    EXPECT_EQ(Ini.ReadInteger("Window", "Height", -1), AtEnd.Height);
    EXPECT_TRUE(Desktop.Errors.isEmpty());
}

TEST_F(MainFormTest, SettingsRoundTripThroughTheWindow)
{
    // 5 and the hex value 0x10 both count as true, while "yes" leaves AskBeforeExitFromProgram
    // off, since Expected does not set it. Y=0x40 is read as 64.
    WriteFile(Desktop.File("to-do.ini"),
              "; kept as it is\n"
              "[Main]\n"
              "ShowOnEventIfMinimized=1\n"
              "CloseOnlyFromTaskBar=5\n"
              "AskBeforeExitFromProgram=yes\n"
              "SavePosSize=1\n"
              "Autostart=1\n"
              "Descending=1\n"
              "AutoHide=0x10\n"
              "Theme=dark\n"
              "[Window]\n"
              "X=300\n"
              "Y=0x40\n"
              "Width=260\n"
              "Height=400\n");
    TMainForm& F = CreateAndShow();
    TSettings Expected;
    Expected.ShowOnEventIfMinimized = Expected.CloseOnlyFromTaskBar = Expected.SavePosSize =
        Expected.Autostart = Expected.Descending = Expected.AutoHide = true;
    Expected.Window = {300, 64, 260, 400};
    EXPECT_EQ(F.Settings, Expected);
    EXPECT_EQ(Desktop.Autostarts, QList<bool>{true});
    EXPECT_EQ(F.Left(), 300);
    EXPECT_EQ(F.Top(), 64);
    EXPECT_EQ(F.Width(), 260);
    EXPECT_EQ(F.Height(), 400);

    // The window is moved so that the written 320 and 90 show the position at the end is stored,
    // not the one that was loaded.
    F.MoveWindow(320, 90);
    Form.reset();
    const TIniFile Ini(Desktop.File("to-do.ini").toStdString());
    for (const TSettingEntry& Entry : SettingEntries)
        EXPECT_EQ(Ini.ReadBool("Main", Entry.Key, false), Expected.*Entry.Member) << Entry.Key;
    EXPECT_EQ(Ini.ReadString("Main", "Theme", ""), "dark") << "unknown keys are kept";
    // A comment line before the first section survives the rewrite.
    EXPECT_TRUE(Ini.Text().starts_with("; kept as it is\n"));
    EXPECT_EQ(Ini.ReadInteger("Window", "X", -1), 320);
    EXPECT_EQ(Ini.ReadInteger("Window", "Y", -1), 90);
    EXPECT_EQ(Ini.ReadInteger("Window", "Width", -1), 260);
    EXPECT_EQ(Ini.ReadInteger("Window", "Height", -1), 400);
}

TEST_F(MainFormTest, ASavedGeometryIsReadOnlyWithSavePosSizeAndComesBackOntoTheScreen)
{
    struct TCase {
        const char* Name;
        QByteArray File;
        QRect Expected;   // outer rectangle at start
    };
    // With the default outer size of 219 by 379 on a 1920 by 1080 screen, the centred window
    // starts at (1701/2, 701/2) = (850, 350) in integer division.
    const int CentreX = (1920 - 219) / 2;
    const int CentreY = (1080 - 379) / 2;
    // With SavePosSize off, the saved rectangle is ignored. An off-screen spot at 4000, 2500 is
    // pulled back so the 250 by 300 window ends at x 1920 and y 1040; the bottom bound is 40 below
    // the screen height. An X of 6 snaps to 0, and the missing Width and Height keep the default
    // size.
    const TCase Cases[] = {
        {"SavePosSize off", "[Main]\n[Window]\nX=300\nY=200\nWidth=250\nHeight=300\n",
         QRect(CentreX, CentreY, 219, 379)},
        {"a monitor unplugged", "[Main]\nSavePosSize=1\n[Window]\nX=4000\nY=2500\nWidth=250\nHeight=300\n",
         QRect(1920 - 250, 1040 - 300, 250, 300)},
        {"near the left edge: snapped", "[Main]\nSavePosSize=1\n[Window]\nX=6\nY=200\n",
         QRect(0, 200, 219, 379)},
    };
    // Destroying each case's form writes to-do.ini again; the next case's WriteFile replaces it.
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        WriteFile(Desktop.File("to-do.ini"), C.File);
        TMainForm& F = CreateAndShow();
        EXPECT_EQ(QRect(F.Left(), F.Top(), F.Width(), F.Height()), C.Expected);
        Form.reset();
    }
}

// Each option read from the file has its effect; the same start without it
// has none.
TEST_F(MainFormTest, EachOptionReadFromTheFileTakesEffect)
{
    // Now is taken once because the ShowOnEventIfMinimized case moves Desktop.Now forward, and
    // each Restart must return to the same time.
    const TDateTime Now = Desktop.Now;
    struct TCase {
        const char* Key;
        std::function<bool(TMainForm&)> Effect;
    };
    // Each Effect must be true with the key at 1 and false at 0. Sorting by deadline puts "early"
    // (Now+0.5) first ascending and "tomorrow" (Now+3) first descending, while file order starts
    // with "late". ShowAllEvents adds "tomorrow", which starts at Now+1, as a third row.
    const TCase Cases[] = {
        {"MinimizeOnLoad", [](TMainForm& F) { return F.IsHiddenToTray(); }},
        {"Autostart",
         [this](TMainForm&) { return Desktop.Autostarts == QList<bool>{true}; }},
        {"Ascending",
         [](TMainForm& F) { return F.Events->GetItems().front().ShortText == "early"; }},
        {"Descending",
         [](TMainForm& F) { return F.Events->GetItems().front().ShortText == "tomorrow"; }},
        {"ShowAllEvents", [](TMainForm& F) { return F.RowCount() == 3; }},
        {"AutoResize",
         [](TMainForm& F) { return F.minimumSize() == F.maximumSize(); }},
        {"SavePosSize", [](TMainForm& F) { return F.Left() == 40 && F.Top() == 50; }},
        {"CloseOnlyFromTaskBar",
         [this](TMainForm& F) {
             F.close();
             return F.IsHiddenToTray() && Desktop.Quits == 0;
         }},
        {"AskBeforeExitFromProgram",
         [this](TMainForm& F) {
             Desktop.Answer = false;
             F.close();
             return Desktop.Questions == 1;
         }},
        {"ShowOnEventIfMinimized",
         [this, Now](TMainForm& F) {
             F.Hide1Click();
             // Now+2 lies past the deadlines of "late" and "early", so the tick finds a task due
             // while the window is hidden.
             Desktop.Now = Now + 2;   // the late task falls due
             F.Timer1Timer();
             return F.isVisible();
         }},
        {"AutoHide",
         [this](TMainForm& F) {
             // Left 0 puts the window against the left edge, and the cursor at 900, 500 is away
             // from it, so leaving may slide it out.
             F.MoveWindow(0, 100);
             Desktop.Cursor = {900, 500};
             F.CMMouseLeave();
             return F.SlidOut;
         }},
    };
    for (const TCase& C : Cases) {
        for (const bool On : {false, true}) {
            SCOPED_TRACE(std::string(C.Key) + (On ? "=1" : "=0"));
            Restart(Desktop, Now);
            // In file order: the late task first; one that starts tomorrow.
            WriteTaskFile(Desktop.File("Events.dat").toStdString(),
                          {OnceTask("late", Now + 1, Now - 1),
                           OnceTask("early", Now + 0.5, Now - 1),
                           OnceTask("tomorrow", Now + 3, Now + 1)});
            // X=40 and Y=50 are written in both runs, so with SavePosSize=0 they must not be
            // applied.
            WriteFile(Desktop.File("to-do.ini"),
                      QByteArray("[Main]\n") + C.Key + (On ? "=1\n" : "=0\n")
                          + "[Window]\nX=40\nY=50\n");
            TMainForm& F = CreateAndShow();
            EXPECT_EQ(C.Effect(F), On);
            Form.reset();
        }
    }
}

TEST_F(MainFormTest, TheSlidOutLeftIsWhatIsStored)
{
    WriteFile(Desktop.File("to-do.ini"), "[Main]\nAutoHide=1\n");
    TMainForm& F = CreateAndShow();
    F.MoveWindow(0, 100);
    Desktop.Cursor = {900, 500};
    F.CMMouseLeave();
    ASSERT_TRUE(F.SlidOut);
    Form.reset();
    const TIniFile Ini(Desktop.File("to-do.ini").toStdString());
    // A window slid out at the left edge keeps 4 pixels on screen: with the width 219, its left is
    // 4 - 219 = -215, and that left is what is stored, not 0.
    EXPECT_EQ(Ini.ReadInteger("Window", "X", 0), 4 - 219);
    EXPECT_EQ(Ini.ReadInteger("Window", "Y", 0), 100);
}

TEST_F(MainFormTest, AFailedSettingsWriteNamesTheFile)
{
    // In a box, or on standard error after a termination signal, where no one
    // waits for a click.
    for (const bool Signal : {false, true}) {
        SCOPED_TRACE(Signal ? "termination signal" : "window destroyed");
        Desktop.Errors.clear();
        Desktop.Logs.clear();
        TMainEnvironment Env = Desktop.Environment();
        // The settings path lies in a directory that does not exist, so the write at the end
        // fails.
        Env.Files.SettingsFile = Desktop.File("gone/to-do.ini");
        // The form is built directly rather than through CreateAndShow so that it gets this
        // changed environment.
        Form = std::make_unique<TMainForm>(Env);
        Form->ShowAtStart();
        if (Signal)
            Form->TerminationRequested();
        Form.reset();
        const QStringList Expected{QStringLiteral("Unable to write to ")
                                   + Desktop.File("gone/to-do.ini")};
        // Exactly one message is expected, and only in the channel that matches how the program
        // ended; the other must stay empty.
        EXPECT_EQ(Signal ? Desktop.Logs : Desktop.Errors, Expected);
        EXPECT_TRUE((Signal ? Desktop.Errors : Desktop.Logs).isEmpty());
    }
}

// ---- the options dialog

TEST_F(MainFormTest, CancelInTheOptionsDialogChangesNothing)
{
    TMainForm& F = CreateAndShow();
    const TSettings Before = F.Settings;
    QString Caption;
    Desktop.DialogAnswer = OptionsAnswer(
        [&Caption](TCustomizeForm& Form) {
            // The caption joins a fixed prefix and the Customize menu text, which the language
            // file in the OK test changes.
            Caption = Form.windowTitle();
            // Every checkbox is ticked and the sort order changed, so a rejected dialog that
            // applied anything would change Settings.
            for (QCheckBox* Box : Form.findChildren<QCheckBox*>())
                Box->setChecked(true);
            Form.rbAscending->setChecked(true);
        },
        QDialog::Rejected);
    F.Cust1->trigger();
    EXPECT_EQ(Caption, QStringLiteral("Norvella: Customize"));
    EXPECT_EQ(F.Settings, Before);
    EXPECT_EQ(Desktop.Autostarts, QList<bool>{false}) << "only the start's";
}

TEST_F(MainFormTest, OkInTheOptionsDialogTakesEffectAtOnce)
{
    const TDateTime Now = Desktop.Now;
    // "started" began at Now-1 and "tomorrow" starts at Now+1, so only one row shows until
    // ShowAllEvents is turned on.
    WriteTaskFile(Desktop.File("Events.dat").toStdString(),
                  {OnceTask("started", Now + 1, Now - 1), OnceTask("tomorrow", Now + 2, Now + 1)});
    WriteFile(Desktop.File("language.lng"), "[Main menu]\nCustomizeMnu=&Optionen\n");
    TMainForm& F = CreateAndShow();
    ASSERT_EQ(F.RowCount(), 1);
    QString Caption;
    Desktop.DialogAnswer = OptionsAnswer(
        [&Caption](TCustomizeForm& Form) {
            Caption = Form.windowTitle();
            Form.chbShAllEvents->setChecked(true);
            Form.chbAutoResize->setChecked(true);
            Form.chbAutostart->setChecked(true);
            Form.rbDescending->setChecked(true);
        },
        QDialog::Accepted);
    // Set beforehand so that the check below shows accepting the dialog clears it.
    F.DragBlocked = true;
    F.Cust1->trigger();
    EXPECT_EQ(Caption, QStringLiteral("Norvella: Optionen"));
    EXPECT_FALSE(F.DragBlocked);
    EXPECT_TRUE(F.Settings.ShowAllEvents);
    EXPECT_TRUE(F.Settings.AutoResize);
    EXPECT_TRUE(F.Settings.Descending);
    EXPECT_FALSE(F.Settings.Ascending || F.Settings.None);
    // Each application of autostart is recorded: false at start, then true on OK.
    EXPECT_EQ(Desktop.Autostarts, (QList<bool>{false, true})) << "autostart applied at once";
    EXPECT_EQ(F.RowCount(), 2) << "the list is rebuilt with the future task";
    EXPECT_EQ(F.minimumSize(), F.maximumSize()) << "auto-resize fixed the size";
    EXPECT_EQ(F.Events->GetItems().front().ShortText, "started")
        << "the sort order applies at the next start";

    // Off again.
    Desktop.DialogAnswer = OptionsAnswer(
        [](TCustomizeForm& Form) { Form.chbAutostart->setChecked(false); }, QDialog::Accepted);
    F.Cust1->trigger();
    // The second OK records a third application, this time false.
    EXPECT_EQ(Desktop.Autostarts, (QList<bool>{false, true, false}));
}

TEST_F(MainFormTest, AutoHideOffInTheDialogBringsTheWindowFullyOnScreen)
{
    struct TCase {
        const char* Name;
        std::function<void(TMainForm&)> Place;
        int Left;
        bool Docked;
    };
    // After auto-hide is turned off, a window slid out at the left comes back to left 0 and one at
    // the right to 1920 - 219 = 1701. Both stay docked; a window in the middle keeps left 500 and
    // was never docked.
    const TCase Cases[] = {
        {"slid out at the left edge",
         [this](TMainForm& F) {
             F.MoveWindow(0, 100);
             Desktop.Cursor = {900, 500};
             F.CMMouseLeave();
             ASSERT_TRUE(F.SlidOut);
         },
         0, true},
        {"slid out at the right edge",
         [this](TMainForm& F) {
             F.MoveWindow(1920 - 219, 100);
             Desktop.Cursor = {900, 500};
             F.CMMouseLeave();
             ASSERT_TRUE(F.SlidOut);
         },
         1920 - 219, true},
        {"in the middle of the screen", [](TMainForm& F) { F.MoveWindow(500, 100); }, 500, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Restart(Desktop, Desktop.Now);
        WriteFile(Desktop.File("to-do.ini"), "[Main]\nAutoHide=1\n");
        TMainForm& F = CreateAndShow();
        C.Place(F);
        Desktop.DialogAnswer = OptionsAnswer(
            [](TCustomizeForm& Form) { Form.chbAutoHide->setChecked(false); }, QDialog::Accepted);
        F.Cust1->trigger();
        EXPECT_FALSE(F.Settings.AutoHide);
        EXPECT_FALSE(F.SlidOut);
        EXPECT_EQ(F.Left(), C.Left);
        EXPECT_EQ(F.Docked, C.Docked);
        EXPECT_TRUE(F.isVisible());
        EXPECT_FALSE(F.EdgeStrip->isVisible());
        // Auto-hide on again: only a docked window slides off.
        F.Settings.AutoHide = true;
        // The cursor at 900, 900 is away from either edge position used here.
        Desktop.Cursor = {900, 900};
        F.CMMouseLeave();
        EXPECT_EQ(F.SlidOut, C.Docked);
        Form.reset();
    }
}

}   // namespace
