// The list view's pass, the heart of the once-a-second tick: a refresh of the
// rows in place over 100 to 100,000 started tasks (the walk goes over all of
// them, the rows on screen are refreshed), and rebuilds of 1,000 and 100,000
// rows, on the offscreen platform.
#include "core.h"
#include "reminder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

const TDateTime Base = EncodeDateTime(2026, 3, 2, 10, 0, 0);

struct TBenchForm {
    QTemporaryDir Dir;
    TDateTime Now = Base;
    std::unique_ptr<TMainForm> Form;

    explicit TBenchForm(int Tasks)
    {
        {
            CEvent Store(Dir.path().toStdString() + "/");
            for (int i = 0; i < Tasks; ++i) {
                // Deadlines from later today to some weeks ahead: a mix of
                // texts that change every second and texts that do not.
                const TDateTime Deadline = Base + 0.25 + i * (30.0 / Tasks);
                Store.Add("Task " + std::to_string(i), {"Line one", "Line two"}, Deadline,
                          Base - 1 - i * 0.001, true, false, false, false, false, false, false,
                          false, false, false, false, true);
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

void BM_RefreshPass(benchmark::State& State)
{
    TBenchForm B(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        B.Now += 1.0 / 86400;   // one tick later
        B.Form->BuildTaskList();
    }
    State.counters["rows"] = B.Form->RowCount();
}
BENCHMARK(BM_RefreshPass)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// A refresh followed by the repaint it causes, as the event loop would run it.
void BM_RefreshPassAndPaint(benchmark::State& State)
{
    TBenchForm B(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        B.Now += 1.0 / 86400;
        B.Form->BuildTaskList();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RefreshPassAndPaint)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Rebuild(benchmark::State& State)
{
    TBenchForm B(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        B.Now += 1.0 / 86400;
        B.Form->RebuildRequested = true;
        B.Form->BuildTaskList();
        // What the event loop does after the tick: the old rows go, the new
        // ones are polished, laid out and painted.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    State.counters["rows"] = B.Form->RowCount();
}
BENCHMARK(BM_Rebuild)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A rebuild that can take up none of the old rows (a new list font, as the
// font command gives): every row is made anew.
void BM_RebuildNewRows(benchmark::State& State)
{
    TBenchForm B(static_cast<int>(State.range(0)));
    QFont Fonts[2] = {B.Form->ListFont, B.Form->ListFont};
    Fonts[1].setPointSize(Fonts[0].pointSize() + 1);
    int Turn = 0;
    for (auto _ : State) {
        B.Now += 1.0 / 86400;
        B.Form->ListFont = Fonts[++Turn % 2];
        B.Form->ClearTaskList();
        B.Form->BuildTaskList();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    State.counters["rows"] = B.Form->RowCount();
}
BENCHMARK(BM_RebuildNewRows)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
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
