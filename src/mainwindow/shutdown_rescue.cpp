/*
 * Picks free names for rescue copies of the task list, writes them, finds them again at a later
 * start, and builds the texts that tell the user about them. Writing tries the task file's own
 * directory first and the data directory second, skipping the second when both are the same
 * directory, and stops at the first place where WriteTaskFile succeeds. Each failure message along
 * the way is collected for the user's text. Finding reads both directories the same way, each
 * sorted by rescue number. Names are probed with lstat, so no name already present, a dangling
 * link included, is chosen.
 */
#include "shutdown_rescue.h"

#include "task_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <sys/stat.h>
#include <utility>

namespace {

namespace fs = std::filesystem;

const std::string RescueSuffix = ".rescue";

std::string JoinPath(const std::string& Directory, const std::string& Name)
{
    // An empty directory gives Name alone, a relative path; a trailing slash is not doubled.
    if (Directory.empty() || Directory.back() == '/')
        return Directory + Name;
    return Directory + "/" + Name;
}

// Anything at Path, a dangling link included, takes the name.
bool NameTaken(const std::string& Path)
{
    struct stat St {};
    // lstat and not stat, so a dangling link, which stat would report as missing, still counts as
    // taken.
    return ::lstat(Path.c_str(), &St) == 0;
}

// The number of a rescue name of BaseName: 1 for "<BaseName>.rescue", N for
// "<BaseName>.rescue-N"; 0 for any other name.
long RescueNumber(const std::string& Name, const std::string& BaseName)
{
    const std::string First = BaseName + RescueSuffix;
    if (Name == First)
        return 1;
    // The name needs First, a dash and at least one character after it.
    if (Name.size() <= First.size() + 1 || Name.compare(0, First.size(), First) != 0 ||
        Name[First.size()] != '-')
        return 0;
    const std::string Digits = Name.substr(First.size() + 1);
    // At most nine digits keeps stol within long's range; a leading zero is refused so "-02" is
    // not a second name for 2. Example: "Events.dat.rescue-12" gives 12.
    if (Digits.size() > 9 || Digits[0] == '0' ||
        !std::all_of(Digits.begin(), Digits.end(), [](char C) { return C >= '0' && C <= '9'; }))
        return 0;
    const long Number = std::stol(Digits);
    // "-1" gives 0: number 1 belongs to the name without a dash.
    return Number >= 2 ? Number : 0;
}

// The rescue files of BaseName in Directory, by number.
std::vector<std::string> RescueFilesIn(const std::string& Directory, const std::string& BaseName)
{
    std::vector<std::pair<long, std::string>> Found;
    std::error_code Error;
    // A missing or unreadable directory ends the scan with what was found so far; no error is
    // reported.
    for (fs::directory_iterator It(Directory, Error), End; !Error && It != End;
         It.increment(Error)) {
        const std::string Name = It->path().filename().string();
        if (const long Number = RescueNumber(Name, BaseName))
            Found.emplace_back(Number, JoinPath(Directory, Name));
    }
    // Pairs sort by number first, so rescue-10 comes after rescue-2, unlike a sort by name.
    std::sort(Found.begin(), Found.end());
    std::vector<std::string> Paths;
    for (auto& [Number, Path] : Found)
        Paths.push_back(std::move(Path));
    return Paths;
}

// Creates the data directory (only its owner may enter it, as for the user's
// own data); true when it is there.
bool MakeDataDirectory(const std::string& Directory, std::string& Failure)
{
    std::error_code Error;
    if (fs::is_directory(Directory, Error))
        return true;
    fs::path Path = fs::path(Directory).lexically_normal();
    // Normalizing can leave a trailing separator and so an empty file name; its parent_path is
    // then the directory itself.
    if (!Path.has_filename())
        Path = Path.parent_path();
    fs::create_directories(Path.parent_path(), Error);
    // Parents get default permissions, only the last directory gets 0700; an existing entry is not
    // an error here, the check below decides.
    if (!Error && ::mkdir(Path.c_str(), 0700) != 0 && errno != EEXIST)
        Error = std::error_code(errno, std::generic_category());
    if (Error || !fs::is_directory(Directory, Error)) {
        // When the path exists but is no directory, Error is clear and the text of ENOTDIR
        // explains why.
        Failure = "Cannot create folder \"" + Directory + "\". " +
                  (Error ? Error.message() : std::string(std::strerror(ENOTDIR)));
        return false;
    }
    return true;
}

std::string BaseNameOf(const std::string& TaskFile)
{
    return fs::path(TaskFile).filename().string();
}

std::string DirectoryOf(const std::string& TaskFile)
{
    const std::string Parent = fs::path(TaskFile).parent_path().string();
    // A bare file name lies in the current directory.
    return Parent.empty() ? std::string(".") : Parent;
}

bool SameDirectory(const std::string& A, const std::string& B)
{
    std::error_code Error;
    // Compares the file-system entries, so two spellings of one directory match; any error, such
    // as a missing DataDir, counts as different.
    return fs::equivalent(A, B, Error);
}

}   // namespace

std::string FreeRescueName(const std::string& Directory, const std::string& BaseName)
{
    const std::string First = JoinPath(Directory, BaseName + RescueSuffix);
    if (!NameTaken(First))
        return First;
    // Probes rescue-2, rescue-3 and on, returning the first free one; the loop has no upper bound.
    for (long Number = 2;; ++Number) {
        const std::string Next = First + "-" + std::to_string(Number);
        if (!NameTaken(Next))
            return Next;
    }
}

TRescueResult WriteRescueFile(const std::vector<TEventItem>& Items, const std::string& TaskFile,
                              const std::string& DataDir)
{
    TRescueResult Result;
    const std::string BaseName = BaseNameOf(TaskFile);
    std::vector<std::string> Places{DirectoryOf(TaskFile)};
    // Places[0] is beside the task file; DataDir joins only when it is not empty and is another
    // directory.
    if (!DataDir.empty() && !SameDirectory(Places[0], DataDir))
        Places.push_back(DataDir);
    for (std::size_t i = 0; i < Places.size(); ++i) {
        const std::string& Directory = Places[i];
        // Only the data directory is created; the task file's own directory is used as it is.
        if (i > 0) {
            std::string Failure;
            if (!MakeDataDirectory(Directory, Failure)) {
                Result.Failures.push_back(Failure);
                continue;
            }
        }
        const std::string Path = FreeRescueName(Directory, BaseName);
        try {
            WriteTaskFile(Path, Items);
            Result.Path = Path;
            return Result;
        } catch (const std::exception& Error) {
            // The message is kept and the next place tried; with every place failed, Result.Path
            // stays empty.
            Result.Failures.push_back(Error.what());
        }
    }
    return Result;
}

std::vector<std::string> FindRescueFiles(const std::string& TaskFile, const std::string& DataDir)
{
    const std::string BaseName = BaseNameOf(TaskFile);
    const std::string Beside = DirectoryOf(TaskFile);
    std::vector<std::string> Files = RescueFilesIn(Beside, BaseName);
    if (!DataDir.empty() && !SameDirectory(Beside, DataDir)) {
        std::vector<std::string> InData = RescueFilesIn(DataDir, BaseName);
        Files.insert(Files.end(), InData.begin(), InData.end());
    }
    return Files;
}

std::string ShutdownSaveFailedText(const std::string& SaveError, const TRescueResult& Kept)
{
    std::string Text = SaveError + "\n\n";
    if (!Kept.Path.empty())
        return Text + "The tasks were saved to \"" + Kept.Path +
               "\" instead. Norvella names this file again at its next start.";
    // With no path, every collected failure is listed, one per line.
    Text += "The tasks could not be saved anywhere else either:\n";
    for (const std::string& Failure : Kept.Failures)
        Text += Failure + "\n";
    return Text + "The changes since the last save are lost.";
}

std::string RescueFilesFoundText(const std::string& TaskFile, const std::vector<std::string>& Files)
{
    std::string Text = "Tasks that Norvella could not save when it ended were kept in:\n";
    for (const std::string& File : Files)
        Text += File + "\n";
    const std::string BaseName = BaseNameOf(TaskFile);
    // Only the base name is given as the target, the file to be replaced.
    return Text + "\nThe list shown now is the one from \"" + TaskFile +
           "\". To take the kept tasks back, end Norvella and move the kept file over \"" +
           BaseName + "\". Norvella says this at each start until the kept files are moved away " +
           "or deleted.";
}
