// The walk over the task list: one row per call, and the due check that
// queues alerts and rolls weekday-recurring tasks forward.
#include "core.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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
    // A task keeps all its passed occurrences in one step, so their alerts
    // come grouped by task. On an ascending list the user meets them in date
    // order, as if the walk had gone occurrence by occurrence.
    if (WalkKept && SortAscending && WalkAlertsFrom < Alerts.size()) {
        const auto earlier = [](const TAlertItem& A, const TAlertItem& B) {
            const bool nanA = std::isnan(A.Deadline), nanB = std::isnan(B.Deadline);
            if (nanA || nanB) return !nanA && nanB;   // not-a-number last
            return A.Deadline < B.Deadline;
        };
        std::stable_sort(Alerts.begin() + static_cast<std::ptrdiff_t>(WalkAlertsFrom),
                         Alerts.end(), earlier);
    }
    ScanIndex = 0;
    WalkRunning = false;
    WalkKept = false;
    return false;
}

void CEvent::MakeTexts(int Index, TDateTime Now, unsigned Texts, TWalkItem& Out) {
    const TEventItem& item = Items[static_cast<std::size_t>(Index)];
    if (Texts & wtRowText) {
        Out.RowText = DateTimeTextOf(Index);
        Out.RowText += "  ";
        Out.RowText += item.ShortText;
    } else {
        Out.RowText.clear();
    }
    if (Texts & wtTimeText)
        Out.TimeText = RemainingText(item.DisplayFormat, item.Start, item.Deadline, Now);
    else
        Out.TimeText.clear();
    if (Texts & wtShortText)
        Out.ShortText = item.ShortText;
    else
        Out.ShortText.clear();
    if (Texts & wtLongText)
        JoinLines(item.LongText, Out.LongText);
    else
        Out.LongText.clear();
}

std::string CEvent::RowTextOf(int Index) {
    if (Index < 0 || static_cast<std::size_t>(Index) >= Items.size()) return {};
    std::string text = DateTimeTextOf(Index);
    text += "  ";
    text += Items[static_cast<std::size_t>(Index)].ShortText;
    return text;
}

bool CEvent::NextItem(TDateTime Now, bool ShowAll, TWalkItem& Out, unsigned Texts) {
    if (!WalkRunning) {
        WalkRunning = true;
        ++WalkNumber;
        WalkAlertsFrom = Alerts.size();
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
    const bool due = !(item.Deadline > Now);
    const bool rolls = due && !(item.Once || item.IsOld || !CanRoll(item, Now));
    // Afterwards the record no longer tells what this step hands out.
    if (rolls) Texts = wtAllTexts;
    MakeTexts(index, Now, Texts, Out);
    Out.Deadline = item.Deadline;
    Out.Start = item.Start;
    Out.Index = index;
    Out.Overdue = RemainingTextOverdue(item.Start, item.Deadline, Now);
    Out.Rolled = false;

    if (!due) {
        ++ScanIndex;
        return true;
    }

    // Due.
    if (item.AlertPending) {
        std::string joined;
        QueueAlert(item, (Texts & wtLongText) ? Out.LongText : joined);
    }
    if (!rolls) {
        ++ScanIndex;
        return true;
    }

    Out.Rolled = true;
    TRecordState& state = States[static_cast<std::size_t>(index)];
    if (state.KeptWalk != WalkNumber) {
        state.KeptWalk = WalkNumber;
        state.KeptInWalk = 0;
    }
    if (item.ShowOld && state.KeptInWalk < MaxKeptPerWalk) {
        KeepPassedOccurrences(index, Now);
        ScanIndex = 0;
        return true;
    }

    // Roll on to the first occurrence after Now; one alert however many
    // occurrences were missed.
    item.Start = item.Deadline;
    item.Deadline = NextOccurrenceAfter(item, Now);
    NoteDeadlineChanged(static_cast<std::size_t>(index));
    Out.TimeText = RemainingText(item.DisplayFormat, item.Start, item.Deadline, Now);
    Out.Overdue = RemainingTextOverdue(item.Start, item.Deadline, Now);
    item.AlertPending = true;
    ++ScanIndex;
    return true;
}

void CEvent::KeepPassedOccurrences(int Index, TDateTime Now) {
    // Every passed occurrence becomes a record of its own, in occurrence
    // order, each with its alert (the first one's was queued by the caller
    // when it was pending), up to the cap per record and walk. The task
    // itself rolls on past them.
    WalkKept = true;
    const auto self = static_cast<std::size_t>(Index);
    TEventItem task = Items[self];
    int keptInWalk = States[self].KeptInWalk;
    std::vector<TEventItem> kept;
    std::string longText;
    for (bool first = true; keptInWalk < MaxKeptPerWalk; first = false) {
        if (!first) {
            if (task.Deadline > Now || !CanRoll(task, Now)) break;
            QueueAlert(task, longText);
        }
        TEventItem copy = task;
        copy.IsOld = true;
        copy.AlertPending = false;
        copy.DisplayFormat = dfNormal;
        kept.push_back(std::move(copy));
        ++keptInWalk;
        task.Start = task.Deadline;
        task.Deadline = IncDay(task.Deadline, DaysToNextWeekday(task));
        task.AlertPending = true;
    }
    // Still due past the cap: one more alert, and on to the first occurrence
    // after Now without keeping more. One that cannot roll on stays as it is.
    if (!(task.Deadline > Now)) {
        QueueAlert(task, longText);
        if (CanRoll(task, Now)) {
            task.Start = task.Deadline;
            task.Deadline = NextOccurrenceAfter(task, Now);
            task.AlertPending = true;
        }
    }

    // The kept records go where Add would put each of them: on a list in
    // ascending order, in front of the first record not earlier than it (by
    // a millisecond), all in one pass; otherwise at the end. The one sort
    // below then puts every record in its place.
    std::size_t taskAt = self;
    if (ItemsAscending) {
        std::vector<TEventItem> items;
        std::vector<TRecordState> states;
        items.reserve(Items.size() + kept.size());
        states.reserve(Items.size() + kept.size());
        std::size_t next = 0;
        for (std::size_t i = 0; i <= Items.size(); ++i) {
            while (next < kept.size() &&
                   (i == Items.size() || CompareDateTime(kept[next].Deadline, Items[i].Deadline) <= 0)) {
                items.push_back(std::move(kept[next++]));
                states.emplace_back();
            }
            if (i == Items.size()) break;
            if (i == self) taskAt = items.size();
            items.push_back(std::move(Items[i]));
            states.push_back(std::move(States[i]));
        }
        Items = std::move(items);
        States = std::move(states);
    } else {
        for (TEventItem& copy : kept) Items.push_back(std::move(copy));
        States.resize(Items.size());
    }
    Items[taskAt] = std::move(task);
    States[taskAt].KeptInWalk = keptInWalk;
    Sort(!SortAscending);
}

void CEvent::QueueAlert(TEventItem& Item, std::string& LongText) {
    if (!Item.AlertPending) return;
    Item.AlertPending = false;
    JoinLines(Item.LongText, LongText);
    Alerts.push_back(TAlertItem{Item.ShortText, CutToCharacters(LongText, MaxAlertLongTextChars),
                                Item.Deadline});
}
