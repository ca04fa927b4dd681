// Loads arbitrary bytes as a task file, runs a walk over what it gives and
// saves the result, checking along the way that:
// - a walk without kept occurrences hands out each record once and ends;
// - a walk that keeps occurrences restarts at most once per such task and
//   stays within its bounds;
// - the saved file reads back complete and equal to the list;
// - a damaged original is kept byte for byte before the first save.
#include "core.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

void Check(bool Condition) {
    if (!Condition) __builtin_trap();
}

std::string ReadAll(const std::filesystem::path& Path) {
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::filesystem::path& WorkDir() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path base =
            std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "norvella-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

bool Recurs(const TEventItem& Item) {
    return !Item.Once && !Item.IsOld && DaysToNextWeekday(Item) != 0;
}

// Runs one whole walk at Now, bounded by what the walk may legitimately do:
// each task that keeps its passed occurrences restarts the walk at most once
// and keeps at most MaxKeptPerWalk records; every pass yields at most one row
// per record.
void Walk(CEvent& Events, TDateTime Now, bool ShowAll) {
    const std::int64_t before = Events.GetCount(true, Now);
    std::int64_t keepers = 0;
    for (const TEventItem& item : Events.GetItems()) keepers += item.ShowOld && Recurs(item);
    TWalkItem row;
    std::int64_t calls = 0;
    std::int64_t restarts = 0;
    int last = -1;
    while (Events.NextItem(Now, ShowAll, row)) {
        ++calls;
        const std::int64_t count = Events.GetCount(true, Now);
        const std::int64_t kept = count - before;
        Check(kept <= keepers * CEvent::MaxKeptPerWalk);
        Check(row.Index >= 0 && row.Index < count);
        if (row.Index <= last) ++restarts;
        last = row.Index;
        Check(restarts <= keepers);
        Check(calls <= (restarts + 1) * count);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string bytes(reinterpret_cast<const char*>(Data), Size);

    // Parsing: whole records only, and a stable image of them.
    TLoadReport report;
    const std::vector<TEventItem> items = ParseTaskFile(bytes, report);
    Check(report.Records == items.size());
    Check(report.Complete || report.DamageOffset < Size);
    const std::string image = SerializeTaskFile(items);
    TLoadReport again;
    Check(SerializeTaskFile(ParseTaskFile(image, again)) == image);
    Check(again.Complete);

    // The program's path: load from disk, walk, save.
    const std::filesystem::path& dir = WorkDir();
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry);
    const std::filesystem::path file = dir / "Events.dat";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    {
        CEvent events(dir.string());
        Check(events.LoadReport().Complete == report.Complete);
        // A moment near the records, so that some are due and some are not.
        TDateTime now = EncodeDateTime(2026, 12, 14, 12, 0, 0);
        if (!items.empty() && IsValidDateTime(items[0].Deadline)) now = items[0].Deadline + 3.5;
        Walk(events, now, Size % 2 == 0);
        Walk(events, now + 0.25, true);
        std::vector<TAlertItem> alerts;
        events.TakeAlerts(alerts);
        for (const TAlertItem& alert : alerts) Check(CharacterCount(alert.LongText) <= MaxAlertLongTextChars);

        events.Save();
        TLoadReport saved;
        const std::string written = ReadAll(file);
        Check(written == SerializeTaskFile(events.GetItems()));
        ParseTaskFile(written, saved);
        Check(saved.Complete);
        if (!report.Complete) Check(ReadAll(dir / "Events.dat.damaged") == bytes);
    }
    return 0;
}
