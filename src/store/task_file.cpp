// The byte layout of the task file: records one after another, integers
// 32-bit little-endian, dates 8-byte IEEE doubles little-endian, texts as
// their bytes preceded by their length, then 13 flag bytes.
#include "task_file.h"

#include "record_fields.h"
#include "text.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::size_t FlagBytes = 13;

// A text: its signed 4-byte length, then that many bytes; a length of 0 or
// less reads none, and the next field follows. On damage false, with the
// reason naming the length as Name (as Inside where the file ends in it).
bool ReadText(TFieldReader& In, std::string_view& Text, std::string& Reason, const char* Inside,
              const char* Name) {
    std::int32_t length = 0;
    if (!In.Int32(length)) {
        Reason = std::string("the file ends inside ") + Inside;
        return false;
    }
    const std::size_t bytes = length > 0 ? static_cast<std::size_t>(length) : 0;
    if (bytes > In.Left()) {
        Reason = std::string(Name) + " " + std::to_string(length) + " exceeds the rest of the file";
        return false;
    }
    Text = In.Bytes(bytes);
    return true;
}

// Reads one record; on damage returns false with the reason. Without Keep
// it only checks that the record is whole and leaves Item alone, so a record
// that claims more than the file holds allocates nothing.
bool ReadRecord(TFieldReader& In, TEventItem& Item, std::string& Reason, bool Keep) {
    if (!In.Double(Item.Deadline) || !In.Double(Item.Start)) {
        Reason = "the file ends inside a record's dates";
        return false;
    }
    // Characters past the 50th are dropped; the next field follows all of them.
    std::string_view shortText;
    if (!ReadText(In, shortText, Reason, "a record's short text length", "short text length"))
        return false;
    if (Keep) {
        Item.ShortText = DecodeStoredText(shortText, MaxShortTextChars);
    }
    std::int32_t count = 0;
    if (!In.Int32(count)) {
        Reason = "the file ends inside a record's line count";
        return false;
    }
    // A count of 0 or less reads no lines. Every line takes at least its
    // 4-byte length.
    const std::size_t lines = count > 0 ? static_cast<std::size_t>(count) : 0;
    if (lines > In.Left() / 4) {
        Reason = "line count " + std::to_string(count) + " exceeds the rest of the file";
        return false;
    }
    if (Keep) {
        Item.LongText.clear();
        Item.LongText.reserve(std::min<std::size_t>(lines, 1024));
    }
    for (std::size_t i = 0; i < lines; ++i) {
        // A line length of 0 or less gives an empty line.
        std::string_view line;
        if (!ReadText(In, line, Reason, "a line length", "line length")) return false;
        if (Keep) Item.LongText.push_back(DecodeStoredText(line));
    }
    if (In.Left() < FlagBytes) {
        Reason = "the file ends inside a record's flags";
        return false;
    }
    if (!Keep) {
        In.Skip(FlagBytes);
        return true;
    }
    Item.Once = In.Byte() != 0;
    Item.ByWeekdays = In.Byte() != 0;
    Item.Sunday = In.Byte() != 0;
    Item.Monday = In.Byte() != 0;
    Item.Tuesday = In.Byte() != 0;
    Item.Wednesday = In.Byte() != 0;
    Item.Thursday = In.Byte() != 0;
    Item.Friday = In.Byte() != 0;
    Item.Saturday = In.Byte() != 0;
    Item.ShowOld = In.Byte() != 0;
    Item.IsOld = In.Byte() != 0;
    Item.DisplayFormat = static_cast<TDisplayFormat>(In.Byte());
    Item.AlertPending = In.Byte() != 0;
    return true;
}

}  // namespace

std::size_t RecordSize(const TEventItem& Item) {
    std::size_t size = 37 + Item.ShortText.size();
    for (const std::string& line : Item.LongText) size += 4 + line.size();
    return size;
}

void TLoadReport::StartParse(std::uint64_t Size) {
    Bytes = Size;
    Complete = true;
    Records = 0;
    DamageOffset = 0;
    Reason.clear();
}

void TLoadReport::SetDamaged(std::uint64_t Offset, std::string Why) {
    Complete = false;
    DamageOffset = Offset;
    Reason = std::move(Why);
}

std::vector<TEventItem> ParseTaskFile(const std::string& Bytes, TLoadReport& Report) {
    Report.StartParse(Bytes.size());
    // No reservation from the file's size: the list grows with the records
    // actually read, and a damaged record is checked whole before anything
    // is allocated for it.
    std::vector<TEventItem> items;
    TFieldReader in(Bytes);
    while (in.Left() > 0) {
        const std::size_t start = in.Position();
        TEventItem item;
        std::string reason;
        TFieldReader check = in;
        if (!ReadRecord(check, item, reason, false)) {
            Report.SetDamaged(start, std::move(reason));
            break;
        }
        ReadRecord(in, item, reason, true);
        items.push_back(std::move(item));
    }
    Report.Records = items.size();
    return items;
}

std::string SerializeTaskFile(const std::vector<TEventItem>& Items) {
    std::size_t total = 0;
    for (const TEventItem& item : Items) total += RecordSize(item);
    std::string out;
    out.reserve(total);
    for (const TEventItem& item : Items) {
        PutDouble(out, item.Deadline);
        PutDouble(out, item.Start);
        PutText(out, item.ShortText);
        PutUnsigned(out, std::min<std::size_t>(item.LongText.size(),
                                               std::numeric_limits<std::int32_t>::max()),
                    4);
        for (const std::string& line : item.LongText) PutText(out, line);
        const bool flags[] = {item.Once,      item.ByWeekdays, item.Sunday, item.Monday,
                              item.Tuesday,   item.Wednesday,  item.Thursday, item.Friday,
                              item.Saturday,  item.ShowOld,    item.IsOld};
        for (const bool f : flags) out += static_cast<char>(f ? 1 : 0);
        out += static_cast<char>(item.DisplayFormat);
        out += static_cast<char>(item.AlertPending ? 1 : 0);
    }
    return out;
}
