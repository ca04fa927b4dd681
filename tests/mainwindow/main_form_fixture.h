#pragma once
// A stand-in desktop for the main window: a temporary program directory and
// data directory, a fixed clock, a 1920 x 1080 screen, a pointer the test
// moves, message boxes the test answers, standard error the test reads, and a
// tray the test switches on and off.
#include "main_environment.h"
#include "reminder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

struct FakeDesktop {
    QTemporaryDir Dir;
    TDateTime Now = EncodeDateTime(2024, 5, 6, 12, 0, 0);
    QRect Work{0, 0, 1920, 1040};
    QRect Screen{0, 0, 1920, 1080};
    QPoint Cursor{900, 500};
    bool Tray = true;
    bool Answer = true;
    int Questions = 0;
    int Quits = 0;
    QStringList Warnings;
    QStringList Errors;
    QStringList Logs;
    QStringList Opened;
    QString ProgramDir;
    QString DataDir;

    FakeDesktop()
    {
        ProgramDir = Dir.path() + QLatin1Char('/');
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
        Env.Question = [this](QWidget*, const QString&, const QString&) {
            ++Questions;
            return Answer;
        };
        Env.Error = [this](QWidget*, const QString& Text) { Errors << Text; };
        Env.Log = [this](const QString& Text) { Logs << Text; };
        Env.TrayAvailable = [this] { return Tray; };
        Env.OpenDocument = [this](const QString& Path) { Opened << Path; };
        Env.Quit = [this] { ++Quits; };
        Env.ProgramDir = ProgramDir;
        Env.DataDir = DataDir;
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
