// The byte layout of the task file: records one after another, integers
// 32-bit little-endian, dates 8-byte IEEE doubles little-endian, texts as
// their bytes preceded by their length, then 13 flag bytes.
#include "task_file.h"

#include "text.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t FlagBytes = 13;

class TReader {
public:
    explicit TReader(const std::string& Bytes) : Data(Bytes) {}

    std::size_t Position() const { return Pos; }
    std::size_t Left() const { return Data.size() - Pos; }

    bool Double(double& Out) {
        std::uint64_t bits = 0;
        if (!Unsigned(8, bits)) return false;
        std::memcpy(&Out, &bits, sizeof Out);
        return true;
    }
    bool Int32(std::int32_t& Out) {
        std::uint64_t bits = 0;
        if (!Unsigned(4, bits)) return false;
        Out = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
        return true;
    }
    std::string_view Bytes(std::size_t Count) {
        std::string_view v(Data.data() + Pos, Count);
        Pos += Count;
        return v;
    }
    unsigned char Byte() { return static_cast<unsigned char>(Data[Pos++]); }
    void Skip(std::size_t Count) { Pos += Count; }

private:
    bool Unsigned(std::size_t Size, std::uint64_t& Out) {
        if (Left() < Size) return false;
        Out = 0;
        for (std::size_t i = 0; i < Size; ++i) {
            Out |= static_cast<std::uint64_t>(static_cast<unsigned char>(Data[Pos + i])) << (8 * i);
        }
        Pos += Size;
        return true;
    }

    const std::string& Data;
    std::size_t Pos = 0;
};

// Reads one record; on damage returns false with the reason. Without Keep
// it only checks that the record is whole and leaves Item alone, so a record
// that claims more than the file holds allocates nothing.
bool ReadRecord(TReader& In, TEventItem& Item, std::string& Reason, bool Keep) {
    if (!In.Double(Item.Deadline) || !In.Double(Item.Start)) {
        Reason = "the file ends inside a record's dates";
        return false;
    }
    std::int32_t length = 0;
    if (!In.Int32(length)) {
        Reason = "the file ends inside a record's short text length";
        return false;
    }
    // A length of 0 or less reads no characters; the next field follows.
    const std::size_t shortBytes = length > 0 ? static_cast<std::size_t>(length) : 0;
    if (shortBytes > In.Left()) {
        Reason = "short text length " + std::to_string(length) + " exceeds the rest of the file";
        return false;
    }
    // Characters past the 50th are dropped; the next field follows all of them.
    const std::string_view shortText = In.Bytes(shortBytes);
    if (Keep) {
        Item.ShortText = DecodeStoredText(shortText);
        if (Item.ShortText.size() > MaxShortTextChars) {   // never more characters than bytes
            Item.ShortText = CutToCharacters(Item.ShortText, MaxShortTextChars);
        }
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
        std::int32_t n = 0;
        if (!In.Int32(n)) {
            Reason = "the file ends inside a line length";
            return false;
        }
        // A line length of 0 or less gives an empty line.
        const std::size_t lineBytes = n > 0 ? static_cast<std::size_t>(n) : 0;
        if (lineBytes > In.Left()) {
            Reason = "line length " + std::to_string(n) + " exceeds the rest of the file";
            return false;
        }
        const std::string_view line = In.Bytes(lineBytes);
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

void PutUnsigned(std::string& Out, std::uint64_t Value, std::size_t Size) {
    for (std::size_t i = 0; i < Size; ++i) Out += static_cast<char>((Value >> (8 * i)) & 0xFF);
}

void PutDouble(std::string& Out, double Value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &Value, sizeof bits);
    PutUnsigned(Out, bits, 8);
}

void PutText(std::string& Out, const std::string& Text) {
    const std::size_t n =
        std::min<std::size_t>(Text.size(), std::numeric_limits<std::int32_t>::max());
    PutUnsigned(Out, n, 4);
    Out.append(Text, 0, n);
}

}  // namespace

std::size_t RecordSize(const TEventItem& Item) {
    std::size_t size = 37 + Item.ShortText.size();
    for (const std::string& line : Item.LongText) size += 4 + line.size();
    return size;
}

std::vector<TEventItem> ParseTaskFile(const std::string& Bytes, TLoadReport& Report) {
    Report.Bytes = Bytes.size();
    Report.Complete = true;
    Report.Records = 0;
    Report.DamageOffset = 0;
    Report.Reason.clear();
    // No reservation from the file's size: the list grows with the records
    // actually read, and a damaged record is checked whole before anything
    // is allocated for it.
    std::vector<TEventItem> items;
    TReader in(Bytes);
    while (in.Left() > 0) {
        const std::size_t start = in.Position();
        TEventItem item;
        std::string reason;
        TReader check = in;
        if (!ReadRecord(check, item, reason, false)) {
            Report.Complete = false;
            Report.DamageOffset = start;
            Report.Reason = reason;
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
