// The task list: records in memory, their order, and the task file.
#include "core.h"

#include "file_io.h"
#include "selection_sort.h"
#include "waiting_alerts.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <new>
#include <utility>

namespace {

std::string TaskFilePath(const std::string& Directory) {
    if (Directory.empty()) return "Events.dat";
    return Directory + (Directory.back() == '/' ? "" : "/") + "Events.dat";
}

}  // namespace

CEvent::CEvent(const std::string& Directory) : FileName(TaskFilePath(Directory)) { Load(); }

CEvent::CEvent(std::vector<TEventItem> Records)
    : Items(std::move(Records)), States(Items.size()) {
    CheckAscending();
}

CEvent::~CEvent() {
    try {
        // The last save is a safety net: when the list is exactly what the
        // file already holds from an earlier save, there is nothing to write.
        if (!MatchesLastSave()) Save();
    } catch (...) {
        // Nothing can be reported while the list goes away; callers that
        // care call Save() themselves first.
    }
}

void CEvent::Load() {
    try {
        // What saves that crashed half-way left behind (no running program
        // holds it), beside the task file and the waiting reminders. A
        // clean-up that fails leaves the files for the next start.
        RemoveStaleTemporaryFiles(FileName);
        RemoveStaleTemporaryFiles(WaitingAlertsPath(FileName));
    } catch (...) {
    }
    try {
        Items = ReadTaskFile(FileName, Report);
        States.assign(Items.size(), TRecordState{});
    } catch (const std::bad_alloc&) {
        // Out of memory for the list: the file counts as unreadable, and is
        // kept aside before the first save replaces it.
        Items.clear();
        States.clear();
        Report.SetUnreadable(FileName, ENOMEM);
    }
    KeepDamagedOriginal = Report.Exists && (!Report.Readable || !Report.Complete);
    CheckAscending();
}

void CEvent::Save() {
    if (FileName.empty()) return;
    if (KeepDamagedOriginal) {
        KeepFileAside(FileName);   // throws, and nothing is written, when it cannot
        KeepDamagedOriginal = false;
    }
    std::string image = SerializeTaskFile(Items);
    SavedImage.reset();
    WriteTaskFileImage(FileName, image);
    if (FileStampOf(FileName, SavedStamp)) SavedImage = std::move(image);
}

bool CEvent::MatchesLastSave() const {
    if (FileName.empty()) return true;   // a list in memory has no file to match
    TFileStamp now;
    return SavedImage && FileStampOf(FileName, now) && now == SavedStamp &&
           SerializeTaskFile(Items) == *SavedImage;
}

void CEvent::Add(const std::string& ShortText, const std::vector<std::string>& LongText,
                 TDateTime Deadline, TDateTime Start, bool Once, bool ByWeekdays, bool Sunday,
                 bool Monday, bool Tuesday, bool Wednesday, bool Thursday, bool Friday,
                 bool Saturday, bool ShowOld, bool IsOld, bool AlertPending) {
    TEventItem item;
    item.Deadline = Deadline;
    item.Start = Start;
    item.ShortText = ShortText;
    item.LongText = LongText;
    item.Once = Once;
    item.ByWeekdays = ByWeekdays;
    item.Sunday = Sunday;
    item.Monday = Monday;
    item.Tuesday = Tuesday;
    item.Wednesday = Wednesday;
    item.Thursday = Thursday;
    item.Friday = Friday;
    item.Saturday = Saturday;
    item.ShowOld = ShowOld;
    item.IsOld = IsOld;
    item.AlertPending = AlertPending;
    Add(std::move(item));
}

void CEvent::Add(TEventItem Item) {
    Item.ShortText = CutToCharacters(DecodeStoredText(Item.ShortText), MaxShortTextChars);
    for (std::string& line : Item.LongText) {
        if (!IsValidUtf8(line)) line = Windows1252ToUtf8(line);
    }
    Item.DisplayFormat = dfNormal;
    InsertItem(std::move(Item));
}

int CEvent::InsertItem(TEventItem Item) {
    const std::size_t n = Items.size();
    const TDateTime d = Item.Deadline;
    std::size_t position = n;
    if (n > 0 && ItemsAscending && !std::isnan(d)) {
        // On a list in exact ascending order the rule below places the record
        // in front of the first record that is not earlier than it by a
        // millisecond or more; that record is found by bisection.
        const auto at = std::partition_point(Items.begin(), Items.end(), [&](const TEventItem& e) {
            return CompareDateTime(d, e.Deadline) > 0;
        });
        position = static_cast<std::size_t>(at - Items.begin());
    } else if (n > 0) {
        for (std::size_t i = 0; i < n; ++i) {
            const bool last = i + 1 == n;
            const int c1 = CompareDateTime(d, Items[i].Deadline);
            const int c2 = last ? c1 : CompareDateTime(d, Items[i + 1].Deadline);
            if ((c1 >= 0 && (c2 <= 0 || last)) || (i == 0 && c1 < 0)) {
                if (i == 0 && c1 <= 0) {
                    position = 0;
                } else if (last) {
                    position = n;
                } else {
                    position = i + 1;
                }
                break;
            }
        }
    }
    Items.insert(Items.begin() + static_cast<std::ptrdiff_t>(position), std::move(Item));
    States.insert(States.begin() + static_cast<std::ptrdiff_t>(position), TRecordState{});
    NoteDeadlineChanged(position);
    return static_cast<int>(position);
}

void CEvent::CheckAscending() {
    ItemsAscending = true;
    for (std::size_t i = 0; i < Items.size() && ItemsAscending; ++i) {
        ItemsAscending = !std::isnan(Items[i].Deadline) &&
                         (i == 0 || Items[i - 1].Deadline <= Items[i].Deadline);
    }
}

void CEvent::NoteDeadlineChanged(std::size_t Index) {
    if (!ItemsAscending) return;
    const TDateTime d = Items[Index].Deadline;
    ItemsAscending = !std::isnan(d) && (Index == 0 || Items[Index - 1].Deadline <= d) &&
                     (Index + 1 == Items.size() || d <= Items[Index + 1].Deadline);
}

bool CEvent::GetItem(int Index, TEventItem& Item) const {
    const TEventItem* found = this->Item(Index);
    if (found == nullptr) return false;
    Item = *found;
    return true;
}

const TEventItem* CEvent::Item(int Index) const {
    if (Index < 0 || static_cast<std::size_t>(Index) >= Items.size()) return nullptr;
    return &Items[static_cast<std::size_t>(Index)];
}

bool CEvent::Delete(int Index) {
    if (Index < 0 || static_cast<std::size_t>(Index) >= Items.size()) return false;
    Items.erase(Items.begin() + Index);
    States.erase(States.begin() + Index);
    return true;
}

int CEvent::GetCount(bool All, TDateTime Now) const {
    if (All) return static_cast<int>(Items.size());
    const std::int64_t today = DayNumber(Now);
    int count = 0;
    for (const TEventItem& item : Items) {
        if (DayNumber(item.Start) <= today) ++count;
    }
    return count;
}

void CEvent::TakeAlerts(std::vector<TAlertItem>& Target) {
    Target.insert(Target.end(), std::make_move_iterator(Alerts.begin()),
                  std::make_move_iterator(Alerts.end()));
    Alerts.clear();
}

void CEvent::Sort(bool Descending) {
    if (Items.size() < 2) return;
    std::vector<double> keys;
    keys.reserve(Items.size());
    for (const TEventItem& item : Items) keys.push_back(item.Deadline);
    const std::vector<std::size_t> order = SelectionSortOrder(keys, Descending);
    std::vector<TEventItem> items;
    std::vector<TRecordState> states;
    items.reserve(Items.size());
    states.reserve(States.size());
    for (const std::size_t from : order) {
        items.push_back(std::move(Items[from]));
        states.push_back(std::move(States[from]));
    }
    Items = std::move(items);
    States = std::move(states);
    SortAscending = !Descending;
    CheckAscending();
}

void CEvent::SetDisplayFormat(int Index, TDisplayFormat Format) {
    if (Index < 0 || static_cast<std::size_t>(Index) >= Items.size()) return;
    Items[static_cast<std::size_t>(Index)].DisplayFormat = Format;
}

void CEvent::SetAllDisplayFormats(TDisplayFormat Format) {
    for (TEventItem& item : Items) item.DisplayFormat = Format;
}

TDisplayFormat CEvent::GetDisplayFormat(int Index) const {
    const TEventItem* found = Item(Index);
    return found == nullptr ? dfNormal : found->DisplayFormat;
}
