// A full add on a long list, on the offscreen platform: from the editor
// closing with OK to the new row painted (the record added, "Events.dat"
// written whole and synced, the rows rebuilt and painted). The editor itself
// is filled without a modal loop and not measured.
#include "add_event.h"
#include "core.h"
#include "reminder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

const TDateTime Base = EncodeDateTime(2026, 3, 2, 10, 0, 0);
using TClockTime = std::chrono::steady_clock::time_point;

struct TBenchForm {
    QTemporaryDir Dir;
    TDateTime Now = Base;
    TClockTime Closed;
    std::unique_ptr<TMainForm> Form;

    explicit TBenchForm(int Tasks)
    {
        {
            CEvent Store(Dir.path().toStdString() + "/");
            for (int i = 0; i < Tasks; ++i) {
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
        // The user types a short text and presses OK; the clock starts as
        // the dialog closes.
        Env.RunDialog = [this](QDialog& Dialog) {
            auto& Editor = static_cast<TForm2&>(Dialog);
            Editor.ShMes->setText(QStringLiteral("Added"));
            Editor.OkButton->click();
            Closed = std::chrono::steady_clock::now();
            return Editor.result();
        };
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

void BM_FullAdd(benchmark::State& State)
{
    TBenchForm B(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        B.Form->Add1Click();
        QApplication::processEvents();   // the new row painted
        const auto Shown = std::chrono::steady_clock::now();
        State.SetIterationTime(std::chrono::duration<double>(Shown - B.Closed).count());
        // Back to the list's length for the next round (not measured).
        State.PauseTiming();
        for (int i = 0; i < static_cast<int>(B.Form->Events->GetItems().size()); ++i) {
            if (B.Form->Events->GetItems()[i].ShortText == "Added") {
                B.Form->Events->Delete(i);
                break;
            }
        }
        B.Form->BuildTaskList();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        State.ResumeTiming();
    }
    State.counters["tasks"] = static_cast<double>(B.Form->Events->GetItems().size());
}
BENCHMARK(BM_FullAdd)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The store's part of it: the record added and the file written (and synced).
void BM_AddAndSave(benchmark::State& State)
{
    TBenchForm B(static_cast<int>(State.range(0)));
    CEvent& Events = *B.Form->Events;
    TEventItem Item;
    Item.ShortText = "Added";
    Item.Start = Base;
    Item.Deadline = Base + 1;
    Item.Once = true;
    Item.AlertPending = true;
    for (auto _ : State) {
        Events.Add(Item);
        Events.Save();
        State.PauseTiming();
        for (int i = 0; i < static_cast<int>(Events.GetItems().size()); ++i) {
            if (Events.GetItems()[i].ShortText == "Added") {
                Events.Delete(i);
                break;
            }
        }
        State.ResumeTiming();
    }
}
BENCHMARK(BM_AddAndSave)->Arg(10000)->Unit(benchmark::kMillisecond);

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
