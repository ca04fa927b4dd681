#pragma once
// Shared by the benchmarks of the main window: a window over a generated task
// list in a temporary directory, with a fixed clock, no tray and every box
// answered, on the offscreen platform; and the main that runs them.
#include "core.h"
#include "dialog_runner.h"
#include "reminder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

inline const TDateTime BenchBase = EncodeDateTime(2026, 3, 2, 10, 0, 0);

struct TBenchForm {
    QTemporaryDir Dir;
    TDateTime Now = BenchBase;
    std::unique_ptr<TMainForm> Form;

    // Tasks started tasks, all with an alert to come. RunDialog plays the
    // user in the window's dialogs; none: they run as usual.
    explicit TBenchForm(int Tasks, TDialogRunner RunDialog = {})
    {
        {
            CEvent Store(Dir.path().toStdString() + "/");
            for (int i = 0; i < Tasks; ++i) {
                // Deadlines from later today to some weeks ahead: a mix of
                // texts that change every second and texts that do not.
                const TDateTime Deadline = BenchBase + 0.25 + i * (30.0 / Tasks);
                Store.Add("Task " + std::to_string(i), {"Line one", "Line two"}, Deadline,
                          BenchBase - 1 - i * 0.001, true, false, false, false, false, false,
                          false, false, false, false, false, true);
            }
            Store.Save();
        }
        TMainEnvironment Env;
        Env.Clock = [this] { return Now; };
        Env.WorkArea = [] { return QRect(0, 0, 1024, 738); };
        Env.ScreenGeometry = [] { return QRect(0, 0, 1024, 768); };
        Env.CursorPos = [] { return QPoint(); };
        Env.Warning = [](QWidget*, const QString&, const QString&) {};
        Env.Question = [](QWidget*, const QString&, const QString&) { return true; };
        Env.Error = [](QWidget*, const QString&) {};
        Env.TrayAvailable = [] { return false; };
        Env.OpenDocument = [](const QString&) {};
        Env.Quit = [] {};
        Env.RunDialog = std::move(RunDialog);
        TProgramEnvironment Program;
        Program.ExecutablePath = Dir.path() + "/norvella";
        Program.Writable = [](const QString&) { return true; };
        Program.IsDirectory = [](const QString&) { return false; };
        Env.Files = LocateProgramFiles(Program);
        Form = std::make_unique<TMainForm>(Env);
        Form->Timer1->stop();
        Form->show();
        QApplication::processEvents();
    }
};

// The benchmarks' main, with an application on the offscreen platform unless
// QT_QPA_PLATFORM names another.
inline int RunBenchmarksWithApplication(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
