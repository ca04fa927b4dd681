// Loads arbitrary bytes as a task file, runs a walk over what it gives and
// saves the result, checking along the way that:
// - a walk without kept occurrences hands out each record once and ends;
// - a walk that keeps occurrences restarts at most once per such task and
//   stays within its bounds;
// - the saved file reads back complete and equal to the list;
// - a damaged original is kept byte for byte before the first save;
// - the iCalendar export of the records is well-formed (CRLF lines of at
//   most 75 octets, valid UTF-8).
// Inputs that begin with the signature of the waiting reminders file go to
// that file's reader instead: whole reminders only, a stable image, texts
// within their limits, and a damaged file kept aside and replaced at start.
#include "core.h"
#include "ics_export.h"
#include "waiting_alerts.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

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

void CheckCalendar(const std::vector<TEventItem>& Items) {
    std::vector<std::string> notes;
    const std::string text = ExportIcs(Items, 1797000000, notes);
    Check(IsValidUtf8(text));
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find("\r\n", from);
        Check(end != std::string::npos && end - from <= 75);
        const std::string_view line(text.data() + from, end - from);
        Check(line.find('\n') == std::string_view::npos && line.find('\r') == std::string_view::npos);
        from = end + 2;
    }
}

void EmptyDir(const std::filesystem::path& Dir) {
    for (const auto& entry : std::filesystem::directory_iterator(Dir)) std::filesystem::remove_all(entry);
}

void FuzzWaitingAlerts(const std::string& Bytes) {
    TLoadReport report;
    const std::vector<TAlertItem> alerts = ParseWaitingAlerts(Bytes, report);
    Check(report.Records == alerts.size());
    Check(report.Complete || report.DamageOffset <= Bytes.size());
    for (const TAlertItem& alert : alerts) {
        Check(CharacterCount(alert.ShortText) <= MaxShortTextChars);
        Check(CharacterCount(alert.LongText) <= MaxAlertLongTextChars);
    }
    const std::string image = SerializeWaitingAlerts(alerts);
    TLoadReport again;
    const std::vector<TAlertItem> reread = ParseWaitingAlerts(image, again);
    Check(alerts.empty() || again.Complete);
    Check(SerializeWaitingAlerts(reread) == image);

    // The start of the program: a damaged file is kept and replaced by what
    // it held; the next start reads a sound file, or none.
    const std::filesystem::path& dir = WorkDir();
    EmptyDir(dir);
    const std::filesystem::path file = dir / "Events.dat.waiting";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    }
    TWaitingAlerts waiting((dir / "Events.dat").string());
    const std::vector<TAlertItem> loaded = waiting.Load();
    Check(loaded.size() == alerts.size());
    Check(report.Complete == waiting.ProblemText().empty());
    if (!report.Complete) {
        Check(ReadAll(dir / "Events.dat.waiting.damaged") == Bytes);
        TLoadReport next;
        ReadWaitingAlerts(file.string(), next);
        Check(next.Complete && next.Exists == !alerts.empty());
    }
    waiting.Store(loaded);
    waiting.Store({});
    Check(!std::filesystem::exists(file));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string bytes(reinterpret_cast<const char*>(Data), Size);
    if (std::string_view(bytes).substr(0, WaitingAlertsSignature.size()) == WaitingAlertsSignature) {
        FuzzWaitingAlerts(bytes);
        return 0;
    }

    // Parsing: whole records only, and a stable image of them.
    TLoadReport report;
    const std::vector<TEventItem> items = ParseTaskFile(bytes, report);
    Check(report.Records == items.size());
    Check(report.Complete || report.DamageOffset < Size);
    const std::string image = SerializeTaskFile(items);
    TLoadReport again;
    Check(SerializeTaskFile(ParseTaskFile(image, again)) == image);
    Check(again.Complete);
    CheckCalendar(items);

    // The program's path: load from disk, walk, save.
    const std::filesystem::path& dir = WorkDir();
    EmptyDir(dir);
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
