// Task store benchmarks: load and save of 100,000 records, a whole walk over
// 10,000 records with nothing due, a walk that keeps the passed occurrences of
// tasks a year overdue, Add of 10,000 records in random deadline order, and
// Sort of 10,000.
#include "core.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <memory>
#include <random>

namespace {

const TDateTime Now = EncodeDateTime(2026, 12, 14, 12, 0, 0);

// Records with texts of a typical size, deadlines spread over a year ahead.
std::vector<TEventItem> MakeRecords(std::size_t Count, unsigned Seed) {
    std::mt19937 random(Seed);
    std::vector<TEventItem> items(Count);
    for (std::size_t i = 0; i < Count; ++i) {
        TEventItem& item = items[i];
        item.Deadline = Now + 1 + (random() % (365 * 86400)) / 86400.0;
        item.Start = Now - 1;
        item.ShortText = "Task number " + std::to_string(i) + " to do";
        item.LongText = {"First line of the long description", "and a second one"};
        if (i % 3 == 0) {
            item.ByWeekdays = true;
            item.Monday = item.Thursday = true;
        } else {
            item.Once = true;
        }
        item.AlertPending = true;
    }
    return items;
}

std::filesystem::path ScratchDir() {
    const auto dir = std::filesystem::temp_directory_path() / "norvella-bench-store";
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_Load100k(benchmark::State& state) {
    const std::string path = (ScratchDir() / "Events.dat").string();
    WriteTaskFile(path, MakeRecords(100000, 1));
    for (auto _ : state) {
        TLoadReport report;
        auto items = ReadTaskFile(path, report);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_Load100k)->Unit(benchmark::kMillisecond);

// Building the file image only: the save without its file system calls.
void BM_Serialize100k(benchmark::State& state) {
    const auto items = MakeRecords(100000, 2);
    for (auto _ : state) {
        std::string bytes = SerializeTaskFile(items);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_Serialize100k)->Unit(benchmark::kMillisecond);

// The whole crash-safe save: temporary file, write, fsync, rename.
void BM_Save100k(benchmark::State& state) {
    const std::string path = (ScratchDir() / "Events.dat").string();
    const auto items = MakeRecords(100000, 3);
    for (auto _ : state) WriteTaskFile(path, items);
}
BENCHMARK(BM_Save100k)->Unit(benchmark::kMillisecond);

void BM_Walk10kNothingDue(benchmark::State& state) {
    std::setlocale(LC_TIME, "");
    CEvent events(MakeRecords(10000, 4));
    events.Sort(false);
    TWalkItem row;
    for (auto _ : state) {
        int rows = 0;
        while (events.NextItem(Now, false, row)) ++rows;
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_Walk10kNothingDue)->Unit(benchmark::kMillisecond);

// Daily tasks that keep their passed occurrences (ShowOld), a year overdue:
// one whole walk keeps every passed occurrence, up to the cap per task.
// Argument 0: such tasks; argument 1: other tasks, nothing due.
void BM_WalkOverdueShowOld(benchmark::State& state) {
    std::setlocale(LC_TIME, "");
    const auto overdue = static_cast<std::size_t>(state.range(0));
    std::vector<TEventItem> items = MakeRecords(static_cast<std::size_t>(state.range(1)), 7);
    for (std::size_t i = 0; i < overdue; ++i) {
        TEventItem item;
        item.ShortText = "Daily " + std::to_string(i);
        item.Deadline = Now - 365 + static_cast<double>(i) / 1440.0;
        item.Start = item.Deadline - 1;
        item.ByWeekdays = true;
        item.Sunday = item.Monday = item.Tuesday = item.Wednesday = item.Thursday =
            item.Friday = item.Saturday = true;
        item.ShowOld = true;
        item.AlertPending = true;
        items.push_back(item);
    }
    double rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto events = std::make_unique<CEvent>(items);
        events->Sort(false);
        state.ResumeTiming();
        TWalkItem row;
        rows = 0;
        while (events->NextItem(Now, false, row)) ++rows;
        state.PauseTiming();
        events.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_WalkOverdueShowOld)->Args({30, 0})->Args({5, 9995})->Unit(benchmark::kMillisecond);

void BM_Add10kRandomOrder(benchmark::State& state) {
    const auto items = MakeRecords(10000, 5);
    for (auto _ : state) {
        CEvent events(std::vector<TEventItem>{});
        for (const TEventItem& item : items) events.Add(item);
        benchmark::DoNotOptimize(events.GetItems().data());
    }
}
BENCHMARK(BM_Add10kRandomOrder)->Unit(benchmark::kMillisecond);

void BM_Sort10k(benchmark::State& state) {
    const auto items = MakeRecords(10000, 6);
    for (auto _ : state) {
        state.PauseTiming();
        auto events = std::make_unique<CEvent>(items);   // a fresh list in random order
        state.ResumeTiming();
        events->Sort(false);
        benchmark::DoNotOptimize(events->GetItems().data());
        state.PauseTiming();
        events.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Sort10k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
