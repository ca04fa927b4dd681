#pragma once
// A stand-in desktop for the main window: a temporary program directory and
// data directory, a fixed clock, a 1920 x 1080 screen, a pointer the test
// moves, message boxes the test answers, standard error the test reads, and a
// tray the test switches on and off (an XEmbed tray, or a StatusNotifierItem
// host), and a window manager that reports a frame.
#include "main_environment.h"
#include "reminder.h"
#include "test_program_files.h"

#include <QDialog>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

// Points and sizes in test failures.
inline void PrintTo(const QPoint& P, std::ostream* Out)
{
    *Out << "(" << P.x() << ", " << P.y() << ")";
}
inline void PrintTo(const QSize& S, std::ostream* Out)
{
    *Out << S.width() << " x " << S.height();
}

struct FakeDesktop {
    QTemporaryDir Dir;
    TDateTime Now = EncodeDateTime(2024, 5, 6, 12, 0, 0);
    QRect Work{0, 0, 1920, 1040};
    QRect Screen{0, 0, 1920, 1080};
    QPoint Cursor{900, 500};
    bool Tray = true;
    // The tray is a StatusNotifierItem host rather than an XEmbed tray.
    bool StatusNotifier = false;
    // The window manager: the frame it reports (none: not yet, or never; by
    // default the frame of the offscreen platform), and how the window learns
    // that the report changed.
    bool FrameOfThePlatform = true;
    std::optional<QMargins> Frame;
    std::function<void()> FrameChanged;
    bool Answer = true;
    int Questions = 0;
    // Caption and text of the last question.
    QString QuestionCaption;
    QString QuestionText;
    // Plays the user in a dialog the window runs (no modal loop) and returns
    // its result; unset, every dialog is cancelled.
    std::function<int(QDialog&)> DialogAnswer;
    int Quits = 0;
    QStringList Warnings;
    QStringList Errors;
    QStringList Logs;
    QStringList Opened;
    QList<bool> Autostarts;
    QString ProgramDir;
    // Where the tasks go; a test makes saving them fail by pointing it at a
    // directory that does not exist.
    QString TasksDir;
    // Where tasks that cannot be saved beside the task file are rescued.
    QString DataDir;
    // The executable whose file version the About box shows; none: the box
    // shows "0.0.0.0" (the running executable is this test program).
    QString Executable;

    FakeDesktop()
    {
        ProgramDir = TasksDir = Dir.path() + QLatin1Char('/');
        DataDir = Dir.path() + QStringLiteral("/data/norvella/");
    }

    QString File(const char* Name) const { return ProgramDir + QString::fromUtf8(Name); }

    TMainEnvironment Environment()
    {
        TMainEnvironment Env;
        Env.Clock = [this] { return Now; };
        Env.WorkArea = [this] { return Work; };
        Env.ScreenGeometry = [this] { return Screen; };
        Env.CursorPos = [this] { return Cursor; };
        Env.Warning = [this](QWidget*, const QString&, const QString& Text) { Warnings << Text; };
        Env.Question = [this](QWidget*, const QString& Caption, const QString& Text) {
            ++Questions;
            QuestionCaption = Caption;
            QuestionText = Text;
            return Answer;
        };
        Env.YesNo = [](QWidget*, const QString&, const QString&) { return false; };
        Env.ChooseFont = [](QWidget*, QFont&) { return false; };
        Env.RunDialog = [this](QDialog& Dialog) {
            return DialogAnswer ? DialogAnswer(Dialog) : int(QDialog::Rejected);
        };
        Env.Error = [this](QWidget*, const QString& Text) { Errors << Text; };
        Env.Log = [this](const QString& Text) { Logs << Text; };
        Env.TrayAvailable = [this] { return Tray; };
        Env.TrayOnStatusNotifierHost = [this](const QSystemTrayIcon&) { return StatusNotifier; };
        Env.ReportedFrame = [this](QWidget& Window) -> std::optional<QMargins> {
            if (!FrameOfThePlatform)
                return Frame;
            const QRect Outer = Window.frameGeometry();
            const QRect Client = Window.geometry();
            return QMargins(Client.left() - Outer.left(), Client.top() - Outer.top(),
                            Outer.right() - Client.right(), Outer.bottom() - Client.bottom());
        };
        Env.WatchReportedFrame = [this](QWidget&, std::function<void()> Changed) {
            FrameChanged = std::move(Changed);
        };
        Env.OpenDocument = [this](const QString& Path) { Opened << Path; };
        Env.Quit = [this] { ++Quits; };
        Env.Files = ProgramFilesIn(ProgramDir);
        Env.Files.DataDir = TasksDir;
        Env.Files.TaskFile = TasksDir + QStringLiteral("Events.dat");
        Env.ApplyAutostart = [this](bool On) { Autostarts << On; };
        Env.WorkAreas = [this] { return std::vector<QRect>{Work}; };
        Env.RescueDir = DataDir;
        // The About box as the program has it, with its links recorded in
        // Opened and the box centred on the work area.
        Env.About = DefaultAboutSetup(Env.Files.HelpFile);
        Env.About.ExecutablePath = Executable;
        Env.About.OpenUrl = [this](const QString& Url) { Opened << Url; };
        Env.About.DesktopArea = [this] { return Work; };
        return Env;
    }
};

class MainFormTest : public ::testing::Test {
protected:
    FakeDesktop Desktop;
    std::unique_ptr<TMainForm> Form;

    TMainForm& Create()
    {
        Form = std::make_unique<TMainForm>(Desktop.Environment());
        return *Form;
    }
    // Settings are read while the window is created; tests set them on the
    // window and then start it as the program entry does.
    TMainForm& CreateAndShow()
    {
        Create();
        Form->ShowAtStart();
        return *Form;
    }
};
