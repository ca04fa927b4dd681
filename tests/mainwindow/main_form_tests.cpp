// The main window on the offscreen platform: its design, hiding and showing,
// the tray's default item, keys, the closing rules, the end of the session,
// shutdowns that cannot save, edge snapping and auto-hide.
#include "main_form_fixture.h"
#include "tick_schedule.h"

#include "clock_bar.h"
#include "edge_strip.h"
#include "ListFont.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// "Events.dat" replaced by a directory while the program runs: no save can
// replace it, not even as root.
void MakeTaskFileUnwritable(const FakeDesktop& Desktop)
{
    QFile::remove(Desktop.File("Events.dat"));
    ASSERT_TRUE(QDir().mkdir(Desktop.File("Events.dat")));
}

// One task in the program's task file, due an hour after Desktop.Now.
void WriteOneTask(const FakeDesktop& Desktop, const char* ShortText)
{
    std::vector<TEventItem> Tasks(1);
    Tasks[0].ShortText = ShortText;
    Tasks[0].Start = Desktop.Now - 1;
    Tasks[0].Deadline = Desktop.Now + 1.0 / 24;
    Tasks[0].Once = true;
    Tasks[0].AlertPending = true;
    WriteTaskFile(Desktop.File("Events.dat").toStdString(), Tasks);
}

std::vector<TEventItem> TasksIn(const QString& Path)
{
    TLoadReport Report;
    return ReadTaskFile(Path.toStdString(), Report);
}

// Long enough for the window to count as keeping still, so that a move the
// window manager made is judged.
void Settle()
{
    QTest::qWait(400);
}

TEST_F(MainFormTest, DesignAtStart)
{
    TMainForm& F = CreateAndShow();
    EXPECT_EQ(F.windowTitle(), QStringLiteral("Norvella 1.1"));
    EXPECT_EQ(F.Width(), 219);
    EXPECT_EQ(F.Height(), 379);
    EXPECT_EQ(F.Actions1->title(), QStringLiteral("Action's"));
    EXPECT_EQ(F.Help1->title(), QStringLiteral("Help"));
    EXPECT_EQ(F.Help2->text(), QStringLiteral("F1 Help"));
    EXPECT_TRUE(F.Exit1->isEnabled());
    EXPECT_EQ(F.Show1->text(), QStringLiteral("Show"));
    EXPECT_EQ(F.Hide1->text(), QStringLiteral("Hide"));
    EXPECT_EQ(F.Exit2->text(), QStringLiteral("Exit"));
    EXPECT_EQ(F.TrayDefault(), F.Hide1);
    EXPECT_EQ(F.RxTrayIcon1->toolTip(), QStringLiteral("Norvella"));
    EXPECT_EQ(F.RxClock1->text(), QStringLiteral("12:00:00"));
    EXPECT_EQ(F.RxClock1->height(), 25);
    EXPECT_FALSE(F.ScrollBar1->isVisible());
    EXPECT_TRUE(F.Timer1->isActive());
    // The clock says 12:00:00.000: the first tick comes just after the next
    // whole second.
    EXPECT_EQ(F.Timer1->interval(), 1000 + TickMarginMs);
    EXPECT_TRUE(F.isVisible());
    // Centred on the 1920 x 1080 screen.
    EXPECT_EQ(F.Left(), (1920 - 219) / 2);
    EXPECT_EQ(F.Top(), (1080 - 379) / 2);
    EXPECT_TRUE(Desktop.Warnings.isEmpty());
}

TEST_F(MainFormTest, TheListUsesTheRowFont)
{
    // The font the row geometry is checked with is the one the list shows,
    // whatever the application's font.
    const QFont AppFont = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("Serif"), 13));
    TMainForm& F = CreateAndShow();
    QApplication::setFont(AppFont);
    EXPECT_EQ(F.ListFont, DefaultListFont());
    EXPECT_EQ(F.Panel1->font(), DefaultListFont());
}

TEST_F(MainFormTest, ClockBarFollowsTheClock)
{
    TMainForm& F = CreateAndShow();
    Desktop.Now = EncodeDateTime(2024, 5, 6, 9, 5, 7);
    F.RxClock1->Check();
    EXPECT_EQ(F.RxClock1->text(), QStringLiteral("09:05:07"));
}

TEST_F(MainFormTest, F1OpensTheHelpPageBesideTheProgram)
{
    TMainForm& F = CreateAndShow();
    QTest::keyClick(F.Panel1, Qt::Key_F1);
    ASSERT_EQ(Desktop.Opened.size(), 1);
    EXPECT_EQ(Desktop.Opened[0], Desktop.File("help.html"));
    F.DragBlocked = true;
    F.Help2->trigger();
    EXPECT_EQ(Desktop.Opened.size(), 2);
    EXPECT_FALSE(F.DragBlocked) << "the menu command clears the drag block";
    EXPECT_TRUE(F.isVisible());
}

TEST_F(MainFormTest, EscHidesToTheTrayFromAnyControl)
{
    TMainForm& F = CreateAndShow();
    QTest::keyClick(F.RxClock1, Qt::Key_Escape);
    EXPECT_FALSE(F.isVisible());
    EXPECT_TRUE(F.IsHiddenToTray());
    EXPECT_EQ(F.FormState(), TWindowState::wsMinimized);
    EXPECT_EQ(F.TrayDefault(), F.Show1);
    EXPECT_EQ(Desktop.Quits, 0);
}

TEST_F(MainFormTest, OtherKeysDoNothing)
{
    TMainForm& F = CreateAndShow();
    EXPECT_FALSE(F.FormKeyDown(Qt::Key_F2));
    EXPECT_FALSE(F.FormKeyDown(Qt::Key_Return));
    EXPECT_TRUE(F.isVisible());
    EXPECT_TRUE(Desktop.Opened.isEmpty());
}

TEST_F(MainFormTest, WithoutATrayHidingMinimisesAndKeepsTheWindow)
{
    Desktop.Tray = false;
    TMainForm& F = CreateAndShow();
    F.FormKeyDown(Qt::Key_Escape);
    EXPECT_FALSE(F.IsHiddenToTray());
    EXPECT_TRUE(F.isMinimized());
    EXPECT_EQ(F.FormState(), TWindowState::wsMinimized);
    F.Hide1Click();
    EXPECT_TRUE(F.isMinimized());
    // Once a tray is there, hiding goes to the tray.
    F.Show1Click();
    Desktop.Tray = true;
    F.FormKeyDown(Qt::Key_Escape);
    EXPECT_TRUE(F.IsHiddenToTray());
    EXPECT_FALSE(F.isVisible());
}

TEST_F(MainFormTest, ATrayThatGoesAwayDoesNotStrandTheWindow)
{
    TMainForm& F = CreateAndShow();
    F.Hide1Click();
    ASSERT_TRUE(F.IsHiddenToTray());
    F.CheckTray();
    EXPECT_TRUE(F.IsHiddenToTray()) << "the tray is still there";
    Desktop.Tray = false;
    F.CheckTray();
    EXPECT_FALSE(F.IsHiddenToTray());
    EXPECT_TRUE(F.isMinimized());
}

TEST_F(MainFormTest, TrayDoubleClickRunsTheDefaultItem)
{
    TMainForm& F = CreateAndShow();
    F.Hide1Click();
    ASSERT_FALSE(F.isVisible());
    emit F.RxTrayIcon1->activated(QSystemTrayIcon::Trigger);
    emit F.RxTrayIcon1->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(F.isVisible());
    EXPECT_EQ(F.TrayDefault(), F.Hide1);
    // Now "Hide" is the default: a double-click hides again.
    emit F.RxTrayIcon1->activated(QSystemTrayIcon::Trigger);
    emit F.RxTrayIcon1->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(F.isVisible());
    // A single click on a tray that reports double-clicks does nothing.
    emit F.RxTrayIcon1->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(F.isVisible());
}

TEST_F(MainFormTest, OnAStatusNotifierHostOneClickShowsAndHides)
{
    Desktop.StatusNotifier = true;
    TMainForm& F = CreateAndShow();
    F.Hide1Click();
    ASSERT_FALSE(F.isVisible());
    emit F.RxTrayIcon1->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(F.isVisible()) << "one Activate runs \"Show\"";
    EXPECT_EQ(F.TrayDefault(), F.Hide1);
    emit F.RxTrayIcon1->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(F.isVisible()) << "the second Activate of a double-click does not undo it";
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    emit F.RxTrayIcon1->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(F.isVisible()) << "a later click runs \"Hide\"";
    EXPECT_TRUE(F.IsHiddenToTray());
}

TEST_F(MainFormTest, AStatusNotifierHostsMenuRequestOpensTheTrayMenuAtThePointer)
{
    Desktop.StatusNotifier = true;
    Desktop.Cursor = QPoint(120, 90);
    TMainForm& F = CreateAndShow();
    emit F.RxTrayIcon1->activated(QSystemTrayIcon::Context);
    ASSERT_TRUE(F.RxPopupMenu1->isVisible());
    EXPECT_EQ(F.RxPopupMenu1->pos(), Desktop.Cursor);
    EXPECT_TRUE(F.isVisible()) << "asking for the menu runs no item";
    F.RxPopupMenu1->hide();
    // An XEmbed icon opens its menu itself: no second one.
    Desktop.StatusNotifier = false;
    emit F.RxTrayIcon1->activated(QSystemTrayIcon::Context);
    EXPECT_FALSE(F.RxPopupMenu1->isVisible());
}

TEST_F(MainFormTest, TrayDefaultItemAcrossEveryPath)
{
    struct Path {
        const char* Name;
        std::function<void(TMainForm&)> Run;
        bool Visible;
        QAction* TMainForm::*Default;
    };
    const Path Paths[] = {
        {"tray Hide", [](TMainForm& F) { F.Hide1->trigger(); }, false, &TMainForm::Show1},
        {"Esc", [](TMainForm& F) { F.FormKeyDown(Qt::Key_Escape); }, false, &TMainForm::Show1},
        {"minimise button",
         [](TMainForm& F) {
             F.setWindowState(Qt::WindowMinimized);
             QApplication::processEvents();
         },
         false, &TMainForm::Show1},
        {"blocked close",
         [](TMainForm& F) {
             F.Settings.CloseOnlyFromTaskBar = true;
             F.close();
         },
         false, &TMainForm::Show1},
        {"tray Show", [](TMainForm& F) { F.Show1->trigger(); }, true, &TMainForm::Hide1},
        {"alert brings the window back",
         [](TMainForm& F) {
             F.Hide1Click();
             F.BringWindowBack();
         },
         true, &TMainForm::Show1},
    };
    for (const Path& P : Paths) {
        TMainForm& F = CreateAndShow();
        P.Run(F);
        EXPECT_EQ(F.isVisible(), P.Visible) << P.Name;
        EXPECT_EQ(F.TrayDefault(), F.*P.Default) << P.Name;
        EXPECT_EQ(Desktop.Quits, 0) << P.Name;
    }
}

TEST_F(MainFormTest, MinimizeOnLoadStartsInTheTray)
{
    Create();
    Form->Settings.MinimizeOnLoad = true;
    Form->WMCREATE();
    Form->ShowAtStart();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(Form->IsHiddenToTray());
    EXPECT_EQ(Form->TrayDefault(), Form->Show1);
    emit Form->RxTrayIcon1->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(MainFormTest, MinimizeOnLoadWithoutATrayStartsMinimised)
{
    Desktop.Tray = false;
    Create();
    Form->Settings.MinimizeOnLoad = true;
    Form->ShowAtStart();
    EXPECT_TRUE(Form->isMinimized());
    EXPECT_FALSE(Form->IsHiddenToTray());
}

TEST_F(MainFormTest, MinimizedForWantOfATrayGoesToTheTrayWhenOneComes)
{
    Desktop.Tray = false;
    Create();
    Form->Settings.MinimizeOnLoad = true;
    Form->WMCREATE();
    Form->ShowAtStart();
    ASSERT_TRUE(Form->isMinimized());
    Desktop.Tray = true;
    Form->CheckTray();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(Form->IsHiddenToTray());
    emit Form->RxTrayIcon1->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_FALSE(Form->isMinimized());
}

TEST_F(MainFormTest, AWindowTheUserBroughtBackStaysWhenATrayComes)
{
    Desktop.Tray = false;
    Create();
    Form->Settings.MinimizeOnLoad = true;
    Form->ShowAtStart();
    Form->Show1Click();   // restored from the taskbar
    ASSERT_TRUE(Form->isVisible());
    ASSERT_FALSE(Form->isMinimized());
    Desktop.Tray = true;
    Form->CheckTray();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_FALSE(Form->IsHiddenToTray());
}

TEST_F(MainFormTest, TrayWatchAsksOnlyWhileTheAnswerMatters)
{
    TMainForm& F = CreateAndShow();
    int Asked = 0;
    F.Env.TrayAvailable = [this, &Asked] {
        ++Asked;
        return Desktop.Tray;
    };
    // Shown, icon up: a vanished tray changes nothing until the window hides,
    // and hiding asks for itself.
    F.CheckTray();
    EXPECT_EQ(Asked, 0);
    F.Hide1Click();
    EXPECT_EQ(Asked, 1);
    ASSERT_TRUE(F.IsHiddenToTray());
    // Hidden to the tray: every watch asks, so a tray going away is seen.
    F.CheckTray();
    EXPECT_EQ(Asked, 2);
    Desktop.Tray = false;
    F.CheckTray();
    EXPECT_TRUE(F.isMinimized());
    // Minimised for want of a tray: the watch goes on asking.
    F.CheckTray();
    EXPECT_EQ(Asked, 4);
}

// ---- closing

TEST_F(MainFormTest, CloseBoxHidesWhenClosingOnlyFromTheTaskbar)
{
    TMainForm& F = CreateAndShow();
    F.Settings.CloseOnlyFromTaskBar = true;
    F.Settings.AskBeforeExitFromProgram = true;
    EXPECT_FALSE(F.close());
    EXPECT_FALSE(F.isVisible());
    EXPECT_EQ(Desktop.Questions, 0);
    EXPECT_EQ(Desktop.Quits, 0);
    EXPECT_TRUE(QFile::exists(Desktop.File("Events.dat"))) << "every close attempt saves";
}

TEST_F(MainFormTest, CloseBoxOfAMaximisedWindowAsks)
{
    TMainForm& F = CreateAndShow();
    F.Settings.CloseOnlyFromTaskBar = true;
    F.Settings.AskBeforeExitFromProgram = true;
    F.showMaximized();
    Desktop.Answer = true;
    EXPECT_TRUE(F.close());
    EXPECT_EQ(Desktop.Questions, 1);
    EXPECT_EQ(Desktop.Quits, 1);
}

TEST_F(MainFormTest, MainMenuExitAsksAndCancelKeepsRunning)
{
    TMainForm& F = CreateAndShow();
    F.Settings.CloseOnlyFromTaskBar = true;
    F.Settings.AskBeforeExitFromProgram = true;
    Desktop.Answer = false;
    F.Exit1->trigger();
    EXPECT_EQ(Desktop.Questions, 1);
    EXPECT_EQ(Desktop.Quits, 0);
    EXPECT_TRUE(F.isVisible());
    EXPECT_FALSE(F.ExitRequested);
    // The next close box press hides to the tray again.
    F.close();
    EXPECT_FALSE(F.isVisible());
    EXPECT_EQ(Desktop.Questions, 1);
    // Exit and OK end the program.
    F.Show1Click();
    Desktop.Answer = true;
    F.Exit1->trigger();
    EXPECT_EQ(Desktop.Questions, 2);
    EXPECT_EQ(Desktop.Quits, 1);
}

TEST_F(MainFormTest, MainMenuExitWithoutTheQuestionCloses)
{
    TMainForm& F = CreateAndShow();
    F.Settings.CloseOnlyFromTaskBar = true;
    F.Exit1->trigger();
    EXPECT_EQ(Desktop.Questions, 0);
    EXPECT_EQ(Desktop.Quits, 1);
}

TEST_F(MainFormTest, TrayExitEndsAtOnceWithoutAQuestion)
{
    TMainForm& F = CreateAndShow();
    F.Settings.CloseOnlyFromTaskBar = true;
    F.Settings.AskBeforeExitFromProgram = true;
    F.Exit2->trigger();
    EXPECT_EQ(Desktop.Questions, 0);
    EXPECT_EQ(Desktop.Quits, 1);
    Form.reset();   // the shutdown still saves
    EXPECT_TRUE(QFile::exists(Desktop.File("Events.dat")));
    EXPECT_TRUE(Desktop.Errors.isEmpty());
}

TEST_F(MainFormTest, EndOfSessionSavesWithoutAsking)
{
    TMainForm& F = CreateAndShow();
    F.Settings.AskBeforeExitFromProgram = true;
    EXPECT_TRUE(F.WMQueryEndSession());
    EXPECT_EQ(Desktop.Questions, 0);
    EXPECT_TRUE(QFile::exists(Desktop.File("Events.dat")));
}

TEST_F(MainFormTest, TerminationSignalSavesAndQuitsWithoutAsking)
{
    TMainForm& F = CreateAndShow();
    F.Settings.AskBeforeExitFromProgram = true;
    F.TerminationRequested();
    EXPECT_EQ(Desktop.Questions, 0);
    EXPECT_EQ(Desktop.Quits, 1);
    EXPECT_TRUE(QFile::exists(Desktop.File("Events.dat")));
}

TEST_F(MainFormTest, SaveFailureOnCloseIsReportedAndKeepsTheWindow)
{
    Desktop.TasksDir = Desktop.Dir.path() + QStringLiteral("/missing/");
    TMainForm& F = CreateAndShow();
    EXPECT_FALSE(F.close());
    EXPECT_EQ(Desktop.Errors.size(), 1);
    EXPECT_EQ(Desktop.Quits, 0);
    EXPECT_TRUE(F.isVisible());
    // The session end reports it too, and never asks; the shutdown that
    // follows it does not report it a second time.
    EXPECT_TRUE(F.WMQueryEndSession());
    EXPECT_EQ(Desktop.Errors.size(), 2);
    Form.reset();
    EXPECT_EQ(Desktop.Errors.size(), 2);
    EXPECT_EQ(Desktop.Questions, 0);
}

TEST_F(MainFormTest, SaveFailureOnExitLeavesTheCloseBoxHidingAgain)
{
    Desktop.TasksDir = Desktop.Dir.path() + QStringLiteral("/missing/");
    TMainForm& F = CreateAndShow();
    F.Settings.CloseOnlyFromTaskBar = true;
    F.Exit1->trigger();
    EXPECT_EQ(Desktop.Errors.size(), 1);
    EXPECT_EQ(Desktop.Quits, 0);
    EXPECT_FALSE(F.ExitRequested);
    // The disk is back; the close box hides to the tray as before.
    ASSERT_TRUE(QDir(Desktop.Dir.path()).mkdir(QStringLiteral("missing")));
    EXPECT_FALSE(F.close());
    EXPECT_FALSE(F.isVisible());
    EXPECT_EQ(Desktop.Quits, 0);
}

// Counts the times Events.dat is written (the store writes a new file and
// renames it over the old one).
class TEventsWrites {
public:
    explicit TEventsWrites(const QString& Dir)
        : Fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (Fd >= 0)
            inotify_add_watch(Fd, Dir.toLocal8Bit().constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~TEventsWrites()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    TEventsWrites(const TEventsWrites&) = delete;
    TEventsWrites& operator=(const TEventsWrites&) = delete;
    bool Valid() const { return Fd >= 0; }
    int Count()
    {
        alignas(inotify_event) char Buffer[4096];
        for (;;) {
            const ssize_t Got = ::read(Fd, Buffer, sizeof Buffer);
            if (Got <= 0)
                break;
            for (ssize_t At = 0; At < Got;) {
                const auto* Event = reinterpret_cast<const inotify_event*>(Buffer + At);
                if (Event->len > 0 && std::string(Event->name) == "Events.dat")
                    ++Writes;
                At += static_cast<ssize_t>(sizeof(inotify_event) + Event->len);
            }
        }
        return Writes;
    }

private:
    int Fd;
    int Writes = 0;
};

TEST_F(MainFormTest, EachShutdownWritesTheTaskFileOnce)
{
    struct TCase {
        const char* Name;
        std::function<void(TMainForm&)> Start;
    };
    const TCase Cases[] = {
        {"termination signal", [](TMainForm& F) { F.TerminationRequested(); }},
        {"end of session", [](TMainForm& F) { F.WMQueryEndSession(); }},
        {"main menu exit", [](TMainForm& F) { F.Exit1->trigger(); }},
        {"tray exit", [](TMainForm& F) { F.Exit2->trigger(); }},
        {"the desktop's quit",
         [](TMainForm&) {
             QEvent Quit(QEvent::Quit);
             QCoreApplication::sendEvent(qApp, &Quit);
         }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        CreateAndShow();
        TEventsWrites Writes(Desktop.Dir.path());
        ASSERT_TRUE(Writes.Valid());
        C.Start(*Form);
        Form.reset();
        // One save for the shutdown; the task list, released after it with
        // nothing changed, does not write the same file again.
        EXPECT_EQ(Writes.Count(), 1);
        EXPECT_TRUE(Desktop.Errors.isEmpty());
    }
}

TEST_F(MainFormTest, AFailingShutdownSaveIsReportedOnce)
{
    Desktop.TasksDir = Desktop.Dir.path() + QStringLiteral("/missing/");
    for (bool Signal : {true, false}) {
        SCOPED_TRACE(Signal ? "termination signal" : "end of session");
        Desktop.Errors.clear();
        Desktop.Logs.clear();
        TMainForm& F = CreateAndShow();
        if (Signal)
            F.TerminationRequested();
        else
            EXPECT_TRUE(F.WMQueryEndSession());
        Form.reset();
        // A signal waits for no click: standard error.
        EXPECT_EQ(Desktop.Errors.size(), Signal ? 0 : 1);
        EXPECT_EQ(Desktop.Logs.size(), Signal ? 1 : 0);
    }
}

TEST_F(MainFormTest, AtTheEndOfTheSessionABoxOnlyWhenTheSessionAllowsOne)
{
    Desktop.TasksDir = Desktop.Dir.path() + QStringLiteral("/missing/");
    TMainForm& F = CreateAndShow();
    int Asked = 0;
    EXPECT_TRUE(F.WMQueryEndSession([&Asked] {
        ++Asked;
        return false;
    }));
    EXPECT_EQ(Asked, 1);
    EXPECT_TRUE(Desktop.Errors.isEmpty());
    EXPECT_EQ(Desktop.Logs.size(), 1);
    // A save that works asks nothing.
    Desktop.TasksDir = Desktop.Dir.path() + QLatin1Char('/');
    Create();
    EXPECT_TRUE(Form->WMQueryEndSession([&Asked] {
        ++Asked;
        return true;
    }));
    EXPECT_EQ(Asked, 1);
}

// Tray Exit, a termination signal and the desktop's quit (the session
// manager's last word) end the program whatever the save gives, without the
// close decision; the tasks the file could not take are kept in a rescue
// file beside it, and the user is told where.
TEST_F(MainFormTest, AShutdownWhoseSaveFailsEndsTheProgramAndKeepsTheTasks)
{
    struct TCase {
        const char* Name;
        std::function<void(TMainForm&)> End;
        bool ToStandardError;
    };
    const TCase Cases[] = {
        {"tray Exit", [](TMainForm& F) { F.Exit2->trigger(); }, false},
        {"termination signal", [](TMainForm& F) { F.TerminationRequested(); }, true},
        {"the desktop's quit",
         [](TMainForm&) {
             QEvent Quit(QEvent::Quit);
             QCoreApplication::sendEvent(qApp, &Quit);
         },
         true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        FakeDesktop D;
        WriteOneTask(D, "Pay the rent");
        auto F = std::make_unique<TMainForm>(D.Environment());
        F->ShowAtStart();
        // The close decision would hide the window or ask.
        F->Settings.CloseOnlyFromTaskBar = true;
        F->Settings.AskBeforeExitFromProgram = true;
        MakeTaskFileUnwritable(D);
        C.End(*F);
        EXPECT_EQ(D.Quits, 1);
        EXPECT_EQ(D.Questions, 0);
        EXPECT_TRUE(F->isVisible()) << "the close decision ran";
        EXPECT_FALSE(F->Timer1->isActive());
        const QString Rescue = D.File("Events.dat.rescue");
        const std::vector<TEventItem> Kept = TasksIn(Rescue);
        ASSERT_EQ(Kept.size(), 1u);
        EXPECT_EQ(Kept[0].ShortText, "Pay the rent");
        const QStringList& Reports = C.ToStandardError ? D.Logs : D.Errors;
        const QStringList& Others = C.ToStandardError ? D.Errors : D.Logs;
        ASSERT_EQ(Reports.size(), 1);
        EXPECT_TRUE(Reports[0].contains(QLatin1Char('"') + Rescue + QLatin1Char('"'))) << Reports[0].toStdString();
        EXPECT_TRUE(Reports[0].contains(D.File("Events.dat"))) << Reports[0].toStdString();
        EXPECT_TRUE(Others.isEmpty());
        // The save ran once: the release neither reports nor rescues again.
        F.reset();
        EXPECT_EQ(Reports.size(), 1);
        EXPECT_FALSE(QFile::exists(Rescue + QStringLiteral("-2")));
    }
}

TEST_F(MainFormTest, ASecondExitWhileTheReportIsOpenEndsAtOnce)
{
    TMainEnvironment Env = Desktop.Environment();
    Env.Error = [this](QWidget*, const QString& Text) {
        Desktop.Errors << Text;
        Form->Exit2->trigger();   // the tray still works under the box
        EXPECT_EQ(Desktop.Quits, 1);
    };
    Form = std::make_unique<TMainForm>(Env);
    Form->ShowAtStart();
    MakeTaskFileUnwritable(Desktop);
    Form->Exit2->trigger();
    EXPECT_EQ(Desktop.Errors.size(), 1);
    EXPECT_FALSE(QFile::exists(Desktop.File("Events.dat.rescue-2")));
}

// Until a shutdown is certain nothing stops: a close that is refused leaves
// the timer and the tray icon as they were.
TEST_F(MainFormTest, ARefusedCloseLeavesTheProgramReminding)
{
    struct TCase {
        const char* Name;
        std::function<void(FakeDesktop&, TMainForm&)> Close;
    };
    const TCase Cases[] = {
        {"failed save on the close box",
         [](FakeDesktop& D, TMainForm& F) {
             MakeTaskFileUnwritable(D);
             EXPECT_FALSE(F.close());
             EXPECT_EQ(D.Errors.size(), 1);
         }},
        {"Cancel to the exit question",
         [](FakeDesktop& D, TMainForm& F) {
             F.Settings.AskBeforeExitFromProgram = true;
             D.Answer = false;
             F.Exit1->trigger();
             EXPECT_EQ(D.Questions, 1);
         }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        FakeDesktop D;
        WriteOneTask(D, "Feed the cat");
        auto F = std::make_unique<TMainForm>(D.Environment());
        F->ShowAtStart();
        C.Close(D, *F);
        EXPECT_EQ(D.Quits, 0);
        EXPECT_FALSE(F->ShutdownStarted());
        EXPECT_TRUE(F->Timer1->isActive());
        EXPECT_TRUE(F->RxTrayIcon1->isVisible());
        EXPECT_TRUE(F->isVisible());
        // The task falls due: its box comes.
        D.Now += 2.0 / 24;
        F->Timer1Timer();
        ASSERT_EQ(D.Warnings.size(), 1);
        EXPECT_TRUE(D.Warnings[0].contains(QStringLiteral("Feed the cat")));
    }
}

TEST_F(MainFormTest, ASignalDuringAnAlertBoxEndsWithoutAnotherBoxOrASecondSave)
{
    WriteOneTask(Desktop, "First");
    TMainEnvironment Env = Desktop.Environment();
    Env.Warning = [this](QWidget*, const QString&, const QString& Text) {
        Desktop.Warnings << Text;
        if (Desktop.Warnings.size() == 1)
            Form->TerminationRequested();
    };
    Form = std::make_unique<TMainForm>(Env);
    Form->ShowAtStart();
    Form->QueueAlert("Second", "", Desktop.Now);
    Form->QueueAlert("Third", "", Desktop.Now);
    ASSERT_EQ(Desktop.Quits, 1);
    EXPECT_EQ(Desktop.Warnings.size(), 1) << "boxes went on after the end";
    EXPECT_FALSE(Form->Timer1->isActive());
    Form->Timer1Timer();   // a tick already under way when the signal came
    EXPECT_FALSE(Form->Timer1->isActive());
    EXPECT_TRUE(Form->Events->MatchesLastSave()) << "the list changed after the shutdown's save";
}

TEST_F(MainFormTest, TheRescueFileGoesToTheDataDirectoryWhenTheProgramsDirectoryFails)
{
    Desktop.TasksDir = Desktop.Dir.path() + QStringLiteral("/missing/");
    TMainForm& F = CreateAndShow();
    F.TerminationRequested();
    const QString Rescue = Desktop.DataDir + QStringLiteral("Events.dat.rescue");
    EXPECT_TRUE(QFile::exists(Rescue));
    ASSERT_EQ(Desktop.Logs.size(), 1);
    EXPECT_TRUE(Desktop.Logs[0].contains(Rescue)) << Desktop.Logs[0].toStdString();
    // And the next start names it.
    Desktop.TasksDir = Desktop.Dir.path() + QLatin1Char('/');
    CreateAndShow();
    QApplication::processEvents();
    ASSERT_EQ(Desktop.Warnings.size(), 1);
    EXPECT_TRUE(Desktop.Warnings[0].contains(Rescue)) << Desktop.Warnings[0].toStdString();
}

TEST_F(MainFormTest, WhenNoPlaceTakesTheTasksTheShutdownSaysSoAndStillEnds)
{
    Desktop.TasksDir = Desktop.Dir.path() + QStringLiteral("/missing/");
    QFile Plain(Desktop.Dir.path() + QStringLiteral("/plain"));
    ASSERT_TRUE(Plain.open(QIODevice::WriteOnly));
    Plain.close();
    Desktop.DataDir = Plain.fileName() + QStringLiteral("/norvella/");
    TMainForm& F = CreateAndShow();
    F.Exit2->trigger();
    EXPECT_EQ(Desktop.Quits, 1);
    ASSERT_EQ(Desktop.Errors.size(), 1);
    EXPECT_TRUE(Desktop.Errors[0].contains(QStringLiteral("lost"))) << Desktop.Errors[0].toStdString();
}

TEST_F(MainFormTest, TheNextStartNamesTheRescueFilesUntilTheyAreMovedAway)
{
    const QString Beside = Desktop.File("Events.dat.rescue");
    const QString InData = Desktop.DataDir + QStringLiteral("Events.dat.rescue-2");
    ASSERT_TRUE(QDir().mkpath(Desktop.DataDir));
    for (const QString& Path : {Beside, InData}) {
        QFile File(Path);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    }
    for (int Start = 0; Start < 2; ++Start) {
        Desktop.Warnings.clear();
        CreateAndShow();
        QApplication::processEvents();
        ASSERT_EQ(Desktop.Warnings.size(), 1) << "start " << Start;
        EXPECT_TRUE(Desktop.Warnings[0].contains(Beside)) << Desktop.Warnings[0].toStdString();
        EXPECT_TRUE(Desktop.Warnings[0].contains(InData)) << Desktop.Warnings[0].toStdString();
        Form.reset();
        EXPECT_TRUE(QFile::exists(Beside) && QFile::exists(InData)) << "a rescue file was lost";
    }
    // The user has taken the tasks back and moved the files away.
    QFile::remove(Beside);
    QFile::remove(InData);
    Desktop.Warnings.clear();
    CreateAndShow();
    QApplication::processEvents();
    EXPECT_TRUE(Desktop.Warnings.isEmpty());
}

// The close saves first and asks afterwards; a tick during the question can
// change the list (a task falls due). The shutdown then saves that change
// with a report, not only silently as the list is released.
TEST_F(MainFormTest, AChangeWhileTheExitQuestionIsOpenIsSavedWithAReport)
{
    {
        std::vector<TEventItem> Tasks(1);
        Tasks[0].ShortText = "due during the question";
        Tasks[0].Start = Desktop.Now - 1;
        Tasks[0].Deadline = Desktop.Now + 1.0 / 24;
        Tasks[0].Once = true;
        Tasks[0].AlertPending = true;
        WriteTaskFile(Desktop.File("Events.dat").toStdString(), Tasks);
    }
    const QString Gone = Desktop.Dir.path() + QStringLiteral("-gone");
    TMainEnvironment Env = Desktop.Environment();
    Env.Question = [&](QWidget*, const QString&, const QString&) {
        Desktop.Now += 2.0 / 24;
        Form->Timer1Timer();   // the task falls due: its alert is taken
        // From here on nothing can be written.
        EXPECT_TRUE(QDir().rename(Desktop.Dir.path(), Gone));
        return true;
    };
    Form = std::make_unique<TMainForm>(Env);
    Form->ShowAtStart();
    Form->Settings.AskBeforeExitFromProgram = true;
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(Desktop.Warnings.size(), 1);
    EXPECT_TRUE(Desktop.Errors.isEmpty());
    Form.reset();
    EXPECT_EQ(Desktop.Errors.size(), 1) << "the failed save of the change is reported";
    QDir().rename(Gone, Desktop.Dir.path());
}

TEST_F(MainFormTest, ASessionEndThatDoesNotEndTheProgramLeavesTheNextShutdownReporting)
{
    Desktop.TasksDir = Desktop.Dir.path() + QStringLiteral("/missing/");
    TMainForm& F = CreateAndShow();
    EXPECT_TRUE(F.WMQueryEndSession());
    EXPECT_EQ(Desktop.Errors.size(), 1);
    F.Timer1Timer();   // the session went on, and so does the program
    Form.reset();
    EXPECT_EQ(Desktop.Errors.size(), 2);
}

TEST_F(MainFormTest, UnreadableTaskFileIsReportedAtStart)
{
    QFile Damaged(Desktop.File("Events.dat"));
    ASSERT_TRUE(Damaged.open(QIODevice::WriteOnly));
    Damaged.write("\x05\x00\x00", 3);   // a record cut short
    Damaged.close();
    TMainForm& F = CreateAndShow();
    // Told once the program runs, where a signal or the tray can end it.
    QApplication::processEvents();
    ASSERT_EQ(Desktop.Warnings.size(), 1);
    EXPECT_TRUE(Desktop.Warnings[0].contains(QStringLiteral("Events.dat")));
    EXPECT_TRUE(F.isVisible()) << "the program carries on";
}

// ---- snapping and auto-hide

// The list area, the scroll bar and the clock bar fill the client area the
// window has, whatever its size.
void ExpectLaidOutInTheClientArea(TMainForm& F)
{
    QApplication::processEvents();
    const QWidget* Central = F.centralWidget();
    EXPECT_EQ(Central->geometry().bottom(), F.height() - 1);
    EXPECT_EQ(Central->width(), F.width());
    EXPECT_EQ(F.RxClock1->height(), 25);
    EXPECT_EQ(F.RxClock1->geometry().bottom(), Central->height() - 1) << "the clock bar is cut off";
    EXPECT_EQ(F.Panel1->geometry().bottom() + 1, F.RxClock1->y());
    EXPECT_EQ(F.Panel1->width(), Central->width());
    EXPECT_FALSE(F.ScrollBar1->isVisible()) << "two tasks fit without a scroll bar";
}

TEST_F(MainFormTest, TheOuterSizeFollowsTheFrameTheWindowManagerReports)
{
    WriteOneTask(Desktop, "First");
    {
        std::vector<TEventItem> Tasks = TasksIn(Desktop.File("Events.dat"));
        Tasks.push_back(Tasks[0]);
        Tasks[1].ShortText = "Second";
        WriteTaskFile(Desktop.File("Events.dat").toStdString(), Tasks);
    }
    Desktop.FrameOfThePlatform = false;
    TMainForm& F = CreateAndShow();
    ASSERT_TRUE(Desktop.FrameChanged) << "the window watches the window manager's reports";
    ASSERT_EQ(F.RowCount(), 2);
    struct Report {
        const char* Name;
        std::optional<QMargins> Frame;
        QSize Client;
    };
    const Report Reports[] = {
        {"no frame reported yet: the client has the designed size", std::nullopt, {219, 379}},
        {"a frame reported after the window was shown", QMargins(4, 24, 4, 4), {211, 351}},
        {"another theme's frame", QMargins(1, 20, 1, 1), {217, 358}},
        {"the report withdrawn: the last fit stays", std::nullopt, {217, 358}},
        {"a window manager without decorations", QMargins(0, 0, 0, 0), {219, 379}},
        {"a frame as wide as the shadows of a compositor", QMargins(38, 59, 38, 38), {143, 282}},
    };
    for (const Report& R : Reports) {
        Desktop.Frame = R.Frame;
        Desktop.FrameChanged();
        EXPECT_EQ(F.size(), R.Client) << R.Name;
        ExpectLaidOutInTheClientArea(F);
    }
    // A size the user has given the window stays, frame or no frame.
    F.resize(260, 420);
    Desktop.Frame = QMargins(4, 24, 4, 4);
    Desktop.FrameChanged();
    EXPECT_EQ(F.size(), QSize(260, 420));
    // A size the program gives the window is its outer size.
    F.SetBounds(F.Left(), F.Top(), 240, 400);
    Desktop.Frame = QMargins(2, 30, 2, 2);
    Desktop.FrameChanged();
    EXPECT_EQ(F.size(), QSize(240 - 4, 400 - 32));
    ExpectLaidOutInTheClientArea(F);
}

TEST_F(MainFormTest, AFrameReportedWhileMaximisedWaitsForTheRestore)
{
    Desktop.FrameOfThePlatform = false;
    TMainForm& F = CreateAndShow();
    F.showMaximized();
    QApplication::processEvents();
    const QSize Maximised = F.size();
    Desktop.Frame = QMargins(4, 24, 4, 4);
    Desktop.FrameChanged();
    EXPECT_EQ(F.size(), Maximised);
    F.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(F.size(), QSize(211, 351));
}

TEST_F(MainFormTest, ProgramMovesSnapToTheEdges)
{
    TMainForm& F = CreateAndShow();
    F.MoveWindow(10, 300);
    EXPECT_EQ(F.Left(), 0);
    EXPECT_TRUE(F.Docked);
    F.MoveWindow(11, 300);
    EXPECT_EQ(F.Left(), 11);
    EXPECT_FALSE(F.Docked);
    F.MoveWindow(1920 - 219 - 10, 1040 - 379 - 10);
    EXPECT_EQ(F.Left(), 1920 - 219);
    EXPECT_EQ(F.Top(), 1040 - 379);
    EXPECT_TRUE(F.Docked);
}

TEST_F(MainFormTest, AutoHideAtTheLeftEdge)
{
    TMainForm& F = CreateAndShow();
    F.Settings.AutoHide = true;
    F.MoveWindow(5, 100);
    ASSERT_TRUE(F.Docked);
    Desktop.Cursor = {219, 200};   // on the edge: still inside
    F.CMMouseLeave();
    EXPECT_FALSE(F.SlidOut);
    Desktop.Cursor = {600, 200};
    F.CMMouseLeave();
    EXPECT_TRUE(F.SlidOut);
    EXPECT_FALSE(F.Sliding);
    EXPECT_EQ(F.Left(), -215);
    EXPECT_FALSE(F.isVisible());
    EXPECT_TRUE(F.EdgeStrip->isVisible());
    EXPECT_EQ(F.EdgeStrip->geometry(), QRect(0, 100, 4, 379));
    // A second leave does not move the slid-out window.
    F.CMMouseLeave();
    EXPECT_EQ(F.Left(), -215);
    // Entering the strip slides it back.
    Desktop.Cursor = {2, 200};
    emit F.EdgeStrip->Entered();
    EXPECT_FALSE(F.SlidOut);
    EXPECT_EQ(F.Left(), 0);
    EXPECT_TRUE(F.isVisible());
    EXPECT_FALSE(F.EdgeStrip->isVisible());
}

TEST_F(MainFormTest, AutoHideAtTheRightEdgeOfANarrowWorkArea)
{
    Desktop.Work = QRect(0, 0, 1860, 1080);
    TMainForm& F = CreateAndShow();
    F.Settings.AutoHide = true;
    F.MoveWindow(1860 - 219 - 4, 100);
    ASSERT_EQ(F.Left(), 1860 - 219);
    ASSERT_TRUE(F.Docked);
    Desktop.Cursor = {100, 100};
    F.CMMouseLeave();
    EXPECT_EQ(F.Left(), 1920 - 4);
    EXPECT_EQ(F.EdgeStrip->geometry(), QRect(1916, 100, 4, 379));
    Desktop.Cursor = {1918, 300};
    F.CMMouseEnter();
    EXPECT_EQ(F.Left(), 1920 - 219);
    // The end of the slide is the program's own place: no snap takes it back
    // to the work area's edge.
    Settle();
    EXPECT_EQ(F.Left(), 1920 - 219);
}

TEST_F(MainFormTest, AWindowManagerMoveNearAnEdgeSnapsOnceTheWindowKeepsStill)
{
    TMainForm& F = CreateAndShow();
    Settle();
    F.move(6, 300);   // the user drags the caption
    Settle();
    EXPECT_EQ(F.Left(), 0);
    EXPECT_TRUE(F.Docked);
}

// Under X a maximise brings the window's new geometry before its new state.
// Answering that move with a snap made the window manager keep the snapped
// place as the one to restore to.
TEST_F(MainFormTest, AMaximiseIsNotAnsweredWithASnap)
{
    Desktop.Work = QRect(0, 24, 1920, 1016);   // a panel along the top
    TMainForm& F = CreateAndShow();
    F.MoveWindow(300, 200);
    Settle();
    // The window manager's maximise: the frame fills the work area.
    const QPoint Margin = F.geometry().topLeft() - F.frameGeometry().topLeft();
    F.setGeometry(QRect(Desktop.Work.topLeft() + Margin, QSize(1900, 990)));
    Settle();
    EXPECT_EQ(F.Top(), 24) << "snapped to the top of the screen";
}

TEST_F(MainFormTest, NoAutoHideWhenOffOrNotDocked)
{
    TMainForm& F = CreateAndShow();
    F.MoveWindow(0, 100);
    Desktop.Cursor = {600, 200};
    F.CMMouseLeave();
    EXPECT_FALSE(F.SlidOut) << "AutoHide off";
    F.Settings.AutoHide = true;
    F.MoveWindow(300, 100);
    F.CMMouseLeave();
    EXPECT_FALSE(F.SlidOut) << "not docked";
    EXPECT_TRUE(F.isVisible());
}

TEST_F(MainFormTest, TurningAutoHideOffBringsASlidOutWindowBack)
{
    TMainForm& F = CreateAndShow();
    F.Settings.AutoHide = true;
    F.MoveWindow(0, 100);
    Desktop.Cursor = {600, 200};
    F.CMMouseLeave();
    ASSERT_EQ(F.Left(), -215);
    F.Settings.AutoHide = false;
    F.BringFullyOnScreen();
    EXPECT_EQ(F.Left(), 0);
    EXPECT_TRUE(F.Docked);
    EXPECT_FALSE(F.SlidOut);
    EXPECT_TRUE(F.isVisible());
    EXPECT_FALSE(F.EdgeStrip->isVisible());
}

TEST_F(MainFormTest, TrayShowBringsASlidOutWindowBack)
{
    TMainForm& F = CreateAndShow();
    F.Settings.AutoHide = true;
    F.MoveWindow(0, 100);
    Desktop.Cursor = {600, 200};
    F.CMMouseLeave();
    ASSERT_TRUE(F.SlidOut);
    F.Show1Click();
    EXPECT_FALSE(F.SlidOut);
    EXPECT_EQ(F.Left(), 0);
    EXPECT_TRUE(F.isVisible());
    EXPECT_FALSE(F.EdgeStrip->isVisible());
}

}   // namespace
