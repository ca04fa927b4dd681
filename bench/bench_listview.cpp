// The list view's pass, the heart of the once-a-second tick: a refresh of the
// rows in place over 100 to 100,000 started tasks (the walk goes over all of
// them, the rows on screen are refreshed), and rebuilds of 1,000 and 100,000
// rows, on the offscreen platform.
#include "bench_form.h"

#include <QFont>

namespace {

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

int main(int argc, char** argv) { return RunBenchmarksWithApplication(argc, argv); }
