#pragma once
// The task list: every task in memory, the task file, the walk that refreshes
// the rows and doubles as the due check, and the queue of alerts it raises.

#include "datetime.h"
#include "event_item.h"
#include "task_file.h"
#include "text.h"
#include "timing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One record as the walk hands it out.
struct TWalkItem {
    std::string RowText;    // short date + "   " + long time + "  " + ShortText
    std::string TimeText;   // RemainingText at the walk's Now
    std::string ShortText;
    std::string LongText;   // the lines, each followed by "\r\n"
    TDateTime Deadline = 0;
    TDateTime Start = 0;
    int Index = 0;          // position of the record in the list
    bool Overdue = false;   // TimeText begins with "-" (also when it was not made)
    // The step changed the record: it rolled forward, or kept its passed
    // occurrences (the walk then starts again at the first record). The
    // record no longer holds the Deadline and Start handed out.
    bool Rolled = false;
};

// The texts a step of the walk makes for its caller, as a set of flags. The
// texts left out are empty; the due check, the alerts and the roll forward
// are the same whatever is asked. A step that changes its record (Rolled)
// makes every text.
enum TWalkTexts : unsigned {
    wtNoTexts = 0,
    wtRowText = 1,
    wtTimeText = 2,
    wtShortText = 4,
    wtLongText = 8,
    wtAllTexts = wtRowText | wtTimeText | wtShortText | wtLongText,
};

class CEvent {
public:
    // Directory is the program's directory (with or without a trailing '/').
    // Loads "<Directory>/Events.dat". A damaged or unreadable file never
    // throws here: LoadReport() tells what happened.
    explicit CEvent(const std::string& Directory);
    // A list held only in memory, in the given order, tied to no file: Save
    // and the destructor write nothing. For tools and tests.
    explicit CEvent(std::vector<TEventItem> Records);
    // Saves (errors are swallowed here; callers that want to report them call
    // Save() first), then releases the records. Nothing is written when the
    // file still holds exactly this list from the last Save().
    virtual ~CEvent();

    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    void Add(const std::string& ShortText, const std::vector<std::string>& LongText,
             TDateTime Deadline, TDateTime Start, bool Once, bool ByWeekdays, bool Sunday,
             bool Monday, bool Tuesday, bool Wednesday, bool Thursday, bool Friday,
             bool Saturday, bool ShowOld, bool IsOld, bool AlertPending);
    // The same from a record: ShortText cut to 50 characters, DisplayFormat 0.
    void Add(TEventItem Item);

    bool GetItem(int Index, TEventItem& Item) const;
    // Direct read access; nullptr past the end.
    const TEventItem* Item(int Index) const;
    bool Delete(int Index);
    // All: every record; otherwise those whose Start date is Now's date or earlier.
    int GetCount(bool All, TDateTime Now) const;
    void TakeAlerts(std::vector<TAlertItem>& Target);
    void Sort(bool Descending);
    bool IsAscending() const { return SortAscending; }
    void SetDisplayFormat(int Index, TDisplayFormat Format);
    void SetAllDisplayFormats(TDisplayFormat Format);
    TDisplayFormat GetDisplayFormat(int Index) const;

    // Writes every record to FileName (see task_file.h); an empty list writes
    // an empty file. After a load that found the file damaged or unreadable,
    // the first save first keeps the original as "Events.dat.damaged" (or
    // "Events.dat.damaged-2", ... when that name is taken) and refuses to
    // write (EFileError) when it cannot. Throws EFileError; the
    // list in memory is unchanged either way.
    void Save();
    // True when the file still is exactly what the last successful Save()
    // wrote and the list has not changed since: saving again would change
    // nothing.
    bool MatchesLastSave() const;
    // One step of the walk; false when the walk is through (and the next call
    // starts again at the first record). A due weekday-recurring record with
    // ShowOld keeps all its passed occurrences in one step, one record and one
    // alert each, at most MaxKeptPerWalk per record in one walk, and rolls on
    // past them; the list is sorted again and the walk restarts at the first
    // record. Past the cap, and always without ShowOld, a due record jumps to
    // its first occurrence after Now. A due record that cannot roll forward (no weekday chosen, or a
    // deadline or Now that is not a valid moment) is handled as once-only.
    // Texts: the texts to make (TWalkTexts flags); a walk that makes few of
    // them costs little more than the due check over records nobody shows.
    bool NextItem(TDateTime Now, bool ShowAll, TWalkItem& Out, unsigned Texts = wtAllTexts);
    // The RowText the walk hands out for the record at Index now ("" past the
    // end).
    std::string RowTextOf(int Index);

    const std::string& GetFileName() const { return FileName; }
    const TLoadReport& LoadReport() const { return Report; }
    const std::vector<TEventItem>& GetItems() const { return Items; }
    const std::vector<TAlertItem>& PendingAlerts() const { return Alerts; }

    static constexpr int MaxKeptPerWalk = 366;

private:
    // Walk bookkeeping and a cache of the formatted deadline, one per record,
    // kept in step with Items.
    struct TRecordState {
        std::uint64_t KeptWalk = 0;       // walk in which KeptInWalk counts
        int KeptInWalk = 0;
        bool HasDateTimeText = false;
        std::uint64_t DateTimeTextFor = 0;   // bit pattern of the deadline
        std::string DateTimeText;            // short date + "   " + long time
    };

    void Load();
    // Inserts by the ascending rule with one-millisecond tolerance; returns
    // the position.
    int InsertItem(TEventItem Item);
    const std::string& DateTimeTextOf(int Index);
    // ItemsAscending tells whether the deadlines are in exact ascending
    // order (no NaN), which lets Add find its place by bisection.
    void CheckAscending();
    void NoteDeadlineChanged(std::size_t Index);
    bool EndWalk();
    // The due ShowOld task at Index keeps all its passed occurrences at once
    // and rolls on past them; the list is sorted again.
    void KeepPassedOccurrences(int Index, TDateTime Now);
    // Queues the alert of a record whose alert is pending, and clears it.
    void QueueAlert(TEventItem& Item, std::string& LongText);
    // Makes the texts in Texts for the record at Index (at Now) into Out and
    // empties the others.
    void MakeTexts(int Index, TDateTime Now, unsigned Texts, TWalkItem& Out);

    std::vector<TEventItem> Items;
    std::vector<TAlertItem> Alerts;
    std::string FileName;
    int ScanIndex = 0;
    bool SortAscending = true;
    TLoadReport Report;
    bool KeepDamagedOriginal = false;   // the next save first keeps Events.dat.damaged
    // The bytes of the last successful save and the stamp of the file it
    // wrote, if any (see MatchesLastSave).
    std::optional<std::string> SavedImage;
    TFileStamp SavedStamp;
    std::vector<TRecordState> States;
    std::uint64_t WalkNumber = 0;
    bool WalkRunning = false;
    // Where this walk's alerts begin in Alerts, and whether it kept passed
    // occurrences (whose alerts it then puts in date order).
    std::size_t WalkAlertsFrom = 0;
    bool WalkKept = false;
    bool ItemsAscending = true;
};
