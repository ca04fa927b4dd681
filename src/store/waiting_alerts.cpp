// The file of waiting reminders: its byte image, reading, writing, and its
// life across a run.
#include "waiting_alerts.h"

#include "file_io.h"
#include "text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Bytes of a reminder with empty texts: deadline and two lengths.
constexpr std::size_t MinAlertBytes = 16;
constexpr std::size_t HeaderBytes = 16;

class TReader {
public:
    explicit TReader(const std::string& Bytes) : Data(Bytes) {}

    std::size_t Position() const { return Pos; }
    std::size_t Left() const { return Data.size() - Pos; }

    bool Unsigned(std::size_t Size, std::uint64_t& Out) {
        if (Left() < Size) return false;
        Out = 0;
        for (std::size_t i = 0; i < Size; ++i) {
            Out |= static_cast<std::uint64_t>(static_cast<unsigned char>(Data[Pos + i])) << (8 * i);
        }
        Pos += Size;
        return true;
    }
    // A text: its 4-byte length, then that many bytes.
    bool Text(std::string_view& Out) {
        std::uint64_t length = 0;
        if (!Unsigned(4, length) || length > Left()) return false;
        Out = std::string_view(Data.data() + Pos, static_cast<std::size_t>(length));
        Pos += static_cast<std::size_t>(length);
        return true;
    }

private:
    const std::string& Data;
    std::size_t Pos = 0;
};

void PutUnsigned(std::string& Out, std::uint64_t Value, std::size_t Size) {
    for (std::size_t i = 0; i < Size; ++i) Out += static_cast<char>((Value >> (8 * i)) & 0xFF);
}

void PutText(std::string& Out, const std::string& Text) {
    PutUnsigned(Out, Text.size(), 4);
    Out += Text;
}

std::string DecodeText(std::string_view Bytes, std::size_t MaxCharacters) {
    std::string text = DecodeStoredText(Bytes);
    if (text.size() > MaxCharacters) text = CutToCharacters(text, MaxCharacters);
    return text;
}

void InDeadlineOrder(std::vector<TAlertItem>& Alerts) {
    std::stable_sort(Alerts.begin(), Alerts.end(), [](const TAlertItem& A, const TAlertItem& B) {
        const bool validA = IsValidDateTime(A.Deadline), validB = IsValidDateTime(B.Deadline);
        if (!validA || !validB) return validA && !validB;   // no valid moment: last
        return A.Deadline < B.Deadline;
    });
}

std::string Plural(std::uint64_t Count, const char* One, const char* Many) {
    return std::to_string(Count) + " " + (Count == 1 ? One : Many);
}

}  // namespace

std::string WaitingAlertsPath(const std::string& TaskFilePath) { return TaskFilePath + ".waiting"; }

std::string SerializeWaitingAlerts(const std::vector<TAlertItem>& Alerts) {
    if (Alerts.empty()) return "";
    std::string out(WaitingAlertsSignature);
    PutUnsigned(out, WaitingAlertsVersion, 4);
    PutUnsigned(out, Alerts.size(), 4);
    for (const TAlertItem& alert : Alerts) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &alert.Deadline, sizeof bits);
        PutUnsigned(out, bits, 8);
        PutText(out, CutToCharacters(alert.ShortText, MaxShortTextChars));
        PutText(out, CutToCharacters(alert.LongText, MaxAlertLongTextChars));
    }
    return out;
}

std::vector<TAlertItem> ParseWaitingAlerts(const std::string& Bytes, TLoadReport& Report) {
    Report.Bytes = Bytes.size();
    Report.Complete = true;
    Report.Records = 0;
    Report.DamageOffset = 0;
    Report.Reason.clear();
    std::vector<TAlertItem> alerts;
    const auto damaged = [&](std::size_t Offset, std::string Reason) {
        Report.Complete = false;
        Report.DamageOffset = Offset;
        Report.Reason = std::move(Reason);
        Report.Records = alerts.size();
        return alerts;
    };
    if (Bytes.size() < WaitingAlertsSignature.size() ||
        std::string_view(Bytes).substr(0, WaitingAlertsSignature.size()) != WaitingAlertsSignature) {
        return damaged(0, "it is not a file of waiting reminders");
    }
    TReader in(Bytes);
    std::uint64_t skip = 0, version = 0, count = 0;
    in.Unsigned(WaitingAlertsSignature.size(), skip);
    if (!in.Unsigned(4, version)) return damaged(0, "the file ends inside its header");
    if (version != WaitingAlertsVersion) {
        return damaged(0, "its version " + std::to_string(version) + " is not known");
    }
    if (!in.Unsigned(4, count)) return damaged(0, "the file ends inside its header");
    // The list grows with what is read, never by what the count claims.
    alerts.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, in.Left() / MinAlertBytes)));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::size_t start = in.Position();
        std::uint64_t bits = 0;
        std::string_view shortText, longText;
        if (!in.Unsigned(8, bits) || !in.Text(shortText) || !in.Text(longText)) {
            return damaged(start, "reminder " + std::to_string(i + 1) + " of " +
                                      std::to_string(count) + " is cut short");
        }
        TAlertItem alert;
        std::memcpy(&alert.Deadline, &bits, sizeof bits);
        alert.ShortText = DecodeText(shortText, MaxShortTextChars);
        alert.LongText = DecodeText(longText, MaxAlertLongTextChars);
        alerts.push_back(std::move(alert));
    }
    if (in.Left() > 0) {
        return damaged(in.Position(), std::to_string(in.Left()) + " bytes follow the last reminder");
    }
    Report.Records = alerts.size();
    return alerts;
}

std::vector<TAlertItem> ReadWaitingAlerts(const std::string& Path, TLoadReport& Report) {
    Report = TLoadReport{};
    const auto unreadable = [&](int Error) {
        Report = TLoadReport{};
        Report.Exists = true;
        Report.Readable = false;
        Report.Reason = "Cannot open file \"" + Path + "\". " + std::strerror(Error);
        return std::vector<TAlertItem>{};
    };
    try {
        std::string bytes;
        bool exists = false;
        const int error = ReadWholeFile(Path, MaxTaskFileBytes, bytes, exists);
        Report.Exists = exists;
        if (error == ENOENT && !exists) return {};
        if (error != 0) return unreadable(error);
        std::vector<TAlertItem> alerts = ParseWaitingAlerts(bytes, Report);
        InDeadlineOrder(alerts);
        return alerts;
    } catch (const std::bad_alloc&) {
        return unreadable(ENOMEM);
    }
}

void WriteWaitingAlerts(const std::string& Path, const std::vector<TAlertItem>& Alerts) {
    if (Alerts.empty()) {
        RemoveFile(Path);
    } else {
        WriteFileImage(Path, SerializeWaitingAlerts(Alerts));
    }
}

TWaitingAlerts::TWaitingAlerts(const std::string& TaskFilePath)
    : FileName(WaitingAlertsPath(TaskFilePath)) {}

std::vector<TAlertItem> TWaitingAlerts::Load() {
    Kept.clear();
    Problem.clear();
    std::vector<TAlertItem> alerts = ReadWaitingAlerts(FileName, Report);
    StoredImage.reset();
    if (!Report.Exists) {
        StoredImage = "";
        return alerts;
    }
    if (Report.Readable && Report.Complete) {
        // What the file holds, in the order it was read: a Store of this
        // very list writes nothing.
        StoredImage = SerializeWaitingAlerts(alerts);
        return alerts;
    }
    if (!Report.Readable) {
        Problem = Report.Reason + ". The reminders that waited in it cannot be shown.";
    } else {
        Problem = "The waiting reminders file \"" + FileName + "\" is damaged: " + Report.Reason +
                  ". " + Plural(Report.Records, "reminder was", "reminders were") +
                  " read from it.";
    }
    try {
        Kept = KeepFileAside(FileName);
    } catch (const EFileError& Error) {
        KeepDamagedOriginal = true;
        Problem += " It is left as it is, since it could not be kept aside: " +
                   std::string(Error.what());
        return alerts;
    }
    Problem += " The original was kept as \"" + Kept + "\".";
    // Replaced at once, so the next start finds a sound file.
    try {
        WriteWaitingAlerts(FileName, alerts);
        StoredImage = SerializeWaitingAlerts(alerts);
    } catch (const EFileError& Error) {
        Problem += " " + std::string(Error.what());
    }
    return alerts;
}

void TWaitingAlerts::Store(const std::vector<TAlertItem>& List) {
    std::string image = SerializeWaitingAlerts(List);
    if (StoredImage && *StoredImage == image) return;
    if (KeepDamagedOriginal) {
        Kept = KeepFileAside(FileName);   // throws, and nothing is written, when it cannot
        KeepDamagedOriginal = false;
    }
    StoredImage.reset();
    if (image.empty()) {
        RemoveFile(FileName);
    } else {
        WriteFileImage(FileName, image);
    }
    StoredImage = std::move(image);
}
