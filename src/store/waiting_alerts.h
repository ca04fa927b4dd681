#pragma once
// The reminders that wait to be shown (a task fell due while the window was
// hidden, or the program ended before the box could show), kept across
// restarts in a small file beside the task file, "Events.dat.waiting".
//
// Layout, integers little-endian:
//   8 bytes   signature "NORVWAIT"
//   4 bytes   version, 1
//   4 bytes   number of reminders N
//   N times:  deadline (8-byte IEEE double, days since 1899-12-30, local time),
//             short text (4-byte length, then its UTF-8 bytes),
//             long text (4-byte length, then its UTF-8 bytes)
// and nothing after the last reminder. The file exists only while reminders
// wait: writing an empty list removes it.

#include "event_item.h"
#include "task_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view WaitingAlertsSignature = "NORVWAIT";
inline constexpr std::uint32_t WaitingAlertsVersion = 1;

// The file of waiting reminders that belongs to the task file at
// TaskFilePath: TaskFilePath + ".waiting".
std::string WaitingAlertsPath(const std::string& TaskFilePath);

// The exact byte image of a list of reminders, in the given order; texts are
// cut to 50 and 255 characters. An empty list gives an empty image.
std::string SerializeWaitingAlerts(const std::vector<TAlertItem>& Alerts);
// Parses an image, in file order. Never throws on content and allocates
// nothing for what a damaged file claims: a file of another kind or version
// reads nothing (Complete = false); a damaged one gives the whole reminders
// before the damage (Complete = false, DamageOffset, Reason). Texts that are
// not valid UTF-8 are read as Windows-1252, and cut to their limits.
std::vector<TAlertItem> ParseWaitingAlerts(const std::string& Bytes, TLoadReport& Report);

// Reads the file at Path: the reminders in deadline order (those without a
// valid moment last). A missing file gives none and Exists = false; one that
// cannot be read gives none and Readable = false. Never throws.
std::vector<TAlertItem> ReadWaitingAlerts(const std::string& Path, TLoadReport& Report);
// Writes the list crash-safely over Path (temporary file, fsync, rename), or
// removes the file when the list is empty. Throws EFileError.
void WriteWaitingAlerts(const std::string& Path, const std::vector<TAlertItem>& Alerts);

// The waiting reminders of one task file across a run: read once at start,
// written whenever the list changes.
//
//   TWaitingAlerts Waiting(Events.GetFileName());
//   for (const TAlertItem& Alert : Waiting.Load()) ...queue it...
//   if (!Waiting.ProblemText().empty()) ...tell the user...
//   ...after every change of the list of waiting reminders:
//   Waiting.Store(List);   // throws EFileError; cheap when nothing changed
class TWaitingAlerts {
public:
    explicit TWaitingAlerts(const std::string& TaskFilePath);

    // Reads the file, in deadline order. A damaged or foreign file never
    // stops the start: it is kept aside as "<file>.damaged" (see
    // KeepFileAside) and replaced at once by the reminders that could be
    // read from it (or removed when there are none). When it cannot be kept,
    // it stays as it is and Store refuses to replace it until it can.
    std::vector<TAlertItem> Load();
    // Writes List when it differs from what the file holds (nothing when it
    // is the same), removes the file when List is empty. Throws EFileError
    // and tries again on the next call.
    void Store(const std::vector<TAlertItem>& List);

    const std::string& GetFileName() const { return FileName; }
    const TLoadReport& LoadReport() const { return Report; }
    // Where a damaged or foreign file was kept ("" when it was not).
    const std::string& KeptAs() const { return Kept; }
    // A message for the user when Load found something wrong; "" otherwise.
    const std::string& ProblemText() const { return Problem; }

private:
    std::string FileName;
    TLoadReport Report;
    std::string Kept;
    std::string Problem;
    bool KeepDamagedOriginal = false;
    // The image the file holds as far as we know ("" for no file); unknown
    // until Load or after a failed write.
    std::optional<std::string> StoredImage;
};
