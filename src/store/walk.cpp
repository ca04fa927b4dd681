// The walk over the task list: one row per call, and the due check that
// queues alerts and rolls weekday-recurring tasks forward.
#include "core.h"

#include <cstring>

namespace {

std::uint64_t Bits(double Value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &Value, sizeof bits);
    return bits;
}

void JoinLines(const std::vector<std::string>& Lines, std::string& Out) {
    Out.clear();
    for (const std::string& line : Lines) {
        Out += line;
        Out += "\r\n";
    }
}

bool CanRoll(const TEventItem& Item, TDateTime Now) {
    return DaysToNextWeekday(Item) != 0 && IsValidDateTime(Now);
}

}  // namespace

const std::string& CEvent::DateTimeTextOf(int Index) {
    const TEventItem& item = Items[static_cast<std::size_t>(Index)];
    TRecordState& state = States[static_cast<std::size_t>(Index)];
    const std::uint64_t key = Bits(item.Deadline);
    if (!state.HasDateTimeText || state.DateTimeTextFor != key) {
        state.DateTimeText = ShortDateText(item.Deadline);
        state.DateTimeText += "   ";
        state.DateTimeText += LongTimeText(item.Deadline);
        state.DateTimeTextFor = key;
        state.HasDateTimeText = true;
    }
    return state.DateTimeText;
}

bool CEvent::EndWalk() {
    ScanIndex = 0;
    WalkRunning = false;
    return false;
}

bool CEvent::NextItem(TDateTime Now, bool ShowAll, TWalkItem& Out) {
    if (!WalkRunning) {
        WalkRunning = true;
        ++WalkNumber;
    }
    const int count = static_cast<int>(Items.size());
    if (ScanIndex < 0 || ScanIndex >= count) return EndWalk();
    if (!ShowAll) {
        // Skip records that start one millisecond or more after Now.
        while (CompareDateTime(Items[static_cast<std::size_t>(ScanIndex)].Start, Now) > 0) {
            if (++ScanIndex >= count) return EndWalk();
        }
    }

    const int index = ScanIndex;
    TEventItem& item = Items[static_cast<std::size_t>(index)];
    Out.RowText = DateTimeTextOf(index);
    Out.RowText += "  ";
    Out.RowText += item.ShortText;
    Out.TimeText = RemainingText(item.DisplayFormat, item.Start, item.Deadline, Now);
    Out.ShortText = item.ShortText;
    JoinLines(item.LongText, Out.LongText);
    Out.Deadline = item.Deadline;
    Out.Start = item.Start;
    Out.Index = index;

    if (item.Deadline > Now) {
        ++ScanIndex;
        return true;
    }

    // Due.
    if (item.AlertPending) {
        item.AlertPending = false;
        Alerts.push_back(
            TAlertItem{item.ShortText, CutToCharacters(Out.LongText, MaxAlertLongTextChars),
                       item.Deadline});
    }
    if (item.Once || item.IsOld || !CanRoll(item, Now)) {
        ++ScanIndex;
        return true;
    }

    TRecordState& state = States[static_cast<std::size_t>(index)];
    if (state.KeptWalk != WalkNumber) {
        state.KeptWalk = WalkNumber;
        state.KeptInWalk = 0;
    }
    if (item.ShowOld && state.KeptInWalk < MaxKeptPerWalk) {
        // Keep this occurrence as a record of its own, roll the task on by
        // one occurrence, and start the walk again from the first record.
        TEventItem kept = item;
        kept.IsOld = true;
        kept.AlertPending = false;
        kept.DisplayFormat = dfNormal;
        const int keptAt = InsertItem(std::move(kept));
        const int self = keptAt <= index ? index + 1 : index;
        TEventItem& task = Items[static_cast<std::size_t>(self)];
        ++States[static_cast<std::size_t>(self)].KeptInWalk;
        task.Start = task.Deadline;
        task.Deadline = IncDay(task.Deadline, DaysToNextWeekday(task));
        task.AlertPending = true;
        NoteDeadlineChanged(static_cast<std::size_t>(self));
        Sort(!SortAscending);
        ScanIndex = 0;
        return true;
    }

    // Roll on to the first occurrence after Now; one alert however many
    // occurrences were missed.
    item.Start = item.Deadline;
    item.Deadline = NextOccurrenceAfter(item, Now);
    NoteDeadlineChanged(static_cast<std::size_t>(index));
    Out.TimeText = RemainingText(item.DisplayFormat, item.Start, item.Deadline, Now);
    item.AlertPending = true;
    ++ScanIndex;
    return true;
}
