// A full add on a long list, on the offscreen platform: from the editor
// closing with OK to the new row painted (the record added, "Events.dat"
// written whole and synced, the rows rebuilt and painted). The editor itself
// is filled without a modal loop and not measured.
#include "add_event.h"
#include "bench_form.h"

#include <QLineEdit>
#include <QPushButton>

#include <chrono>

namespace {

using TClockTime = std::chrono::steady_clock::time_point;

// The user types a short text and presses OK; Closed is when the dialog
// closes.
TDialogRunner AddAndNote(TClockTime& Closed)
{
    return [&Closed](QDialog& Dialog) {
        auto& Editor = static_cast<TForm2&>(Dialog);
        Editor.ShMes->setText(QStringLiteral("Added"));
        Editor.OkButton->click();
        Closed = std::chrono::steady_clock::now();
        return Editor.result();
    };
}

void BM_FullAdd(benchmark::State& State)
{
    TClockTime Closed;
    TBenchForm B(static_cast<int>(State.range(0)), AddAndNote(Closed));
    for (auto _ : State) {
        B.Form->Add1Click();
        QApplication::processEvents();   // the new row painted
        const auto Shown = std::chrono::steady_clock::now();
        State.SetIterationTime(std::chrono::duration<double>(Shown - Closed).count());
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
    Item.Start = BenchBase;
    Item.Deadline = BenchBase + 1;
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

int main(int argc, char** argv) { return RunBenchmarksWithApplication(argc, argv); }
