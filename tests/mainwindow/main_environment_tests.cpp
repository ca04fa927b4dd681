// The real desktop's message boxes, dialogs and end of the program, on the
// offscreen platform: a box or a dialog blocks the main window but not the
// tray icon's own window, and the end of the program asks no window whether
// it may close.
#include "main_environment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Counts the mouse presses that reach it.
class TClickTarget : public QWidget {
public:
    int Presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++Presses; }
};

// Refuses every close, as the main window does when its close decision says
// no (a failed save, Cancel, hiding to the tray).
class TRefusesToClose : public QWidget {
public:
    int CloseRequests = 0;

protected:
    void closeEvent(QCloseEvent* Event) override
    {
        ++CloseRequests;
        Event->ignore();
    }
};

// A press as the window system delivers it: through the modal checks.
void Press(QWidget& Target)
{
    QTest::mouseClick(Target.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
}

TEST(DefaultEnvironment, ABoxOrDialogBlocksTheMainWindowButNotTheTrayIcon)
{
    const TMainEnvironment Env = DefaultEnvironment(TProgramFiles());
    struct TCase {
        const char* Name;
        std::function<void(QWidget*)> Show;
        bool MainShownFirst;
    };
    const TCase Cases[] = {
        {"warning", [&](QWidget* P) { Env.Warning(P, QStringLiteral("Warning"), QStringLiteral("due")); },
         true},
        {"exit question", [&](QWidget* P) { Env.Question(P, QStringLiteral("Qestion"), QStringLiteral("close?")); },
         true},
        {"error", [&](QWidget* P) { Env.Error(P, QStringLiteral("Cannot create file")); }, true},
        // Hidden in the tray while the box opens, shown from the tray under it.
        {"warning over a hidden window",
         [&](QWidget* P) { Env.Warning(P, QStringLiteral("Warning"), QStringLiteral("due")); }, false},
        // The options, the editor, the About box.
        {"dialog", [&](QWidget* P) {
             QDialog Dialog(P);
             Dialog.resize(150, 100);
             Env.RunDialog(Dialog);
         },
         true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TClickTarget Main;
        Main.resize(200, 300);
        // The tray icon is a small window of its own.
        TClickTarget TrayIcon;
        TrayIcon.setGeometry(1000, 0, 22, 22);
        TrayIcon.show();
        if (C.MainShownFirst)
            Main.show();
        bool Checked = false;
        QTimer::singleShot(0, [&] {
            auto* Open = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(Open, nullptr);
            if (!C.MainShownFirst) {
                Main.show();
                QApplication::processEvents();
            }
            Press(TrayIcon);
            Press(Main);
            Checked = true;
            if (auto* Box = qobject_cast<QMessageBox*>(Open))
                Box->defaultButton() ? Box->defaultButton()->click() : Box->buttons().first()->click();
            else
                Open->reject();
        });
        C.Show(&Main);
        EXPECT_TRUE(Checked);
        EXPECT_EQ(TrayIcon.Presses, 1) << "the box blocked the tray icon";
        EXPECT_EQ(Main.Presses, 0) << "the main window was usable under the box";
    }
}

TEST(DefaultEnvironment, QuitEndsTheProgramWithoutAskingTheWindows)
{
    const TMainEnvironment Env = DefaultEnvironment(TProgramFiles());
    for (const bool FromABox : {false, true}) {
        SCOPED_TRACE(FromABox ? "from inside an open box" : "from the main loop");
        TRefusesToClose Main;
        Main.show();
        bool TimedOut = false;
        QTimer Guard;
        Guard.setSingleShot(true);
        QObject::connect(&Guard, &QTimer::timeout, [&] {
            TimedOut = true;
            QCoreApplication::exit(1);
        });
        Guard.start(5000);
        QTimer::singleShot(0, [&] {
            if (!FromABox) {
                Env.Quit();
                return;
            }
            QTimer::singleShot(0, [&] { Env.Quit(); });
            Env.Warning(&Main, QStringLiteral("Warning"), QStringLiteral("open"));
        });
        EXPECT_EQ(QCoreApplication::exec(), 0);
        EXPECT_FALSE(TimedOut);
        EXPECT_EQ(Main.CloseRequests, 0);
    }
}

}   // namespace
