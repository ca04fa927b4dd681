// The file of waiting reminders: its byte image, reading, writing, and its
// life across a run.
#include "waiting_alerts.h"

#include "record_fields.h"
#include "text.h"

#include <algorithm>
#include <utility>

namespace {

// Bytes of a reminder with empty texts: deadline and two lengths.
constexpr std::size_t MinAlertBytes = 16;
constexpr std::size_t HeaderBytes = 16;

// A text: its 4-byte length, then that many bytes.
bool ReadText(TFieldReader& In, std::string_view& Out) {
    std::uint64_t length = 0;
    // The length is unsigned, so it cannot be negative as it can in the task file. A length longer
    // than the bytes left marks the reminder as cut short.
    if (!In.Unsigned(4, length) || length > In.Left()) return false;
    Out = In.Bytes(static_cast<std::size_t>(length));
    return true;
}

void InDeadlineOrder(std::vector<TAlertItem>& Alerts) {
    // Stable, so reminders with equal deadlines keep the order they were read in. All reminders
    // without a valid deadline compare as equal and go after every valid one.
    std::stable_sort(Alerts.begin(), Alerts.end(), [](const TAlertItem& A, const TAlertItem& B) {
        const bool validA = IsValidDateTime(A.Deadline), validB = IsValidDateTime(B.Deadline);
        if (!validA || !validB) return validA && !validB;   // no valid moment: last
        return A.Deadline < B.Deadline;
    });
}

// Writes an image over Path; the empty image of no reminders removes the
// file.
void WriteImage(const std::string& Path, const std::string& Image) {
    // An image is empty only for an empty list, so storing no reminders removes the file instead
    // of writing an empty one.
    if (Image.empty()) {
        RemoveFile(Path);
    } else {
        WriteFileImage(Path, Image);
    }
}

std::string Plural(std::uint64_t Count, const char* One, const char* Many) {
    return std::to_string(Count) + " " + (Count == 1 ? One : Many);
}

}  // namespace

std::string WaitingAlertsPath(const std::string& TaskFilePath) { return TaskFilePath + ".waiting"; }

std::string SerializeWaitingAlerts(const std::vector<TAlertItem>& Alerts) {
    if (Alerts.empty()) return "";
    // The header is the signature, a 4-byte version and a 4-byte count. The texts are cut before
    // writing, so they already lie within the limits that parsing applies.
    std::string out(WaitingAlertsSignature);
    PutUnsigned(out, WaitingAlertsVersion, 4);
    PutUnsigned(out, Alerts.size(), 4);
    for (const TAlertItem& alert : Alerts) {
        PutDouble(out, alert.Deadline);
        PutText(out, CutToCharacters(alert.ShortText, MaxShortTextChars));
        PutText(out, CutToCharacters(alert.LongText, MaxAlertLongTextChars));
    }
    return out;
}

std::vector<TAlertItem> ParseWaitingAlerts(const std::string& Bytes, TLoadReport& Report) {
    Report.StartParse(Bytes.size());
    std::vector<TAlertItem> alerts;
    // Each damage path returns the reminders that were whole up to that point, with Records set to
    // their number.
    const auto damaged = [&](std::size_t Offset, std::string Reason) {
        Report.SetDamaged(Offset, std::move(Reason));
        Report.Records = alerts.size();
        return alerts;
    };
    if (Bytes.size() < WaitingAlertsSignature.size() ||
        std::string_view(Bytes).substr(0, WaitingAlertsSignature.size()) != WaitingAlertsSignature) {
        return damaged(0, "it is not a file of waiting reminders");
    }
    TFieldReader in(Bytes);
    std::uint64_t version = 0, count = 0;
    in.Skip(WaitingAlertsSignature.size());
    if (!in.Unsigned(4, version)) return damaged(0, "the file ends inside its header");
    if (version != WaitingAlertsVersion) {
        return damaged(0, "its version " + std::to_string(version) + " is not known");
    }
    if (!in.Unsigned(4, count)) return damaged(0, "the file ends inside its header");
    // The list grows with what is read, never by what the count claims.
    alerts.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, in.Left() / MinAlertBytes)));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::size_t start = in.Position();
        TAlertItem alert;
        std::string_view shortText, longText;
        if (!in.Double(alert.Deadline) || !ReadText(in, shortText) || !ReadText(in, longText)) {
            return damaged(start, "reminder " + std::to_string(i + 1) + " of " +
                                      std::to_string(count) + " is cut short");
        }
        alert.ShortText = DecodeStoredText(shortText, MaxShortTextChars);
        alert.LongText = DecodeStoredText(longText, MaxAlertLongTextChars);
        alerts.push_back(std::move(alert));
    }
    // Trailing bytes mark the file damaged, but every reminder read is kept.
    if (in.Left() > 0) {
        return damaged(in.Position(), std::to_string(in.Left()) + " bytes follow the last reminder");
    }
    Report.Records = alerts.size();
    return alerts;
}

std::vector<TAlertItem> ReadWaitingAlerts(const std::string& Path, TLoadReport& Report) {
    std::vector<TAlertItem> alerts;
    ReadFileImage(Path, Report, [&](const std::string& Bytes) {
        std::vector<TAlertItem> read = ParseWaitingAlerts(Bytes, Report);
        // The list is sorted here, so the image serialized in Load follows deadline order. A file
        // stored in a different order therefore does not match that image.
        InDeadlineOrder(read);
        alerts = std::move(read);
    });
    return alerts;
}

void WriteWaitingAlerts(const std::string& Path, const std::vector<TAlertItem>& Alerts) {
    WriteImage(Path, SerializeWaitingAlerts(Alerts));
}

TWaitingAlerts::TWaitingAlerts(const std::string& TaskFilePath)
    : FileName(WaitingAlertsPath(TaskFilePath)) {}

std::vector<TAlertItem> TWaitingAlerts::Load() {
    Kept.clear();
    Problem.clear();
    std::vector<TAlertItem> alerts = ReadWaitingAlerts(FileName, Report);
    // StoredImage stays unset unless the file's contents are known to match a list. An unset image
    // makes the next Store write in any case.
    StoredImage.reset();
    if (!Report.Exists) {
        // A missing file equals the empty image of an empty list, so storing no reminders leaves
        // the disk alone.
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
        // StoredImage stays unset, so the next Store first tries again to keep the file aside.
        KeepDamagedOriginal = true;
        Problem += " It is left as it is, since it could not be kept aside: " +
                   std::string(Error.what());
        return alerts;
    }
    Problem += " The original was kept as \"" + Kept + "\".";
    // Replaced at once, so the next start finds a sound file.
    try {
        // If this write fails, StoredImage stays unset, so the next Store writes.
        WriteWaitingAlerts(FileName, alerts);
        StoredImage = SerializeWaitingAlerts(alerts);
    } catch (const EFileError& Error) {
        Problem += " " + std::string(Error.what());
    }
    return alerts;
}

void TWaitingAlerts::Store(const std::vector<TAlertItem>& List) {
    std::string image = SerializeWaitingAlerts(List);
    // Skips the write when the image equals what the file is known to hold.
    if (StoredImage && *StoredImage == image) return;
    if (KeepDamagedOriginal) {
        Kept = KeepFileAside(FileName);   // throws, and nothing is written, when it cannot
        KeepDamagedOriginal = false;
    }
    // Cleared before writing so that a throwing WriteImage cannot leave a stale image, which would
    // make a later Store of the same list skip the write.
    StoredImage.reset();
    WriteImage(FileName, image);
    StoredImage = std::move(image);
}
