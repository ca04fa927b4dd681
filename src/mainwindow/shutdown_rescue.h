#pragma once
// Where the tasks go when the task file cannot take them as the program ends:
// a rescue file beside the task file ("Events.dat.rescue", or
// "Events.dat.rescue-2", "-3", ... when that name is taken), or, when that
// cannot be written either, the same name in the user's data directory. A
// rescue file is never overwritten; the next start names every one it finds
// until the user has moved or deleted it.

#include "event_item.h"

#include <string>
#include <vector>

struct TRescueResult {
    // The rescue file written, full path; empty when no place could take it.
    std::string Path;
    // Why each place tried before (or instead) failed, one message each.
    std::vector<std::string> Failures;
};

// The first free rescue name for BaseName ("Events.dat") in Directory.
std::string FreeRescueName(const std::string& Directory, const std::string& BaseName);

// Writes Items with the task file writer to a rescue file beside TaskFile,
// else in DataDir (created when missing; skipped when empty).
TRescueResult WriteRescueFile(const std::vector<TEventItem>& Items, const std::string& TaskFile,
                              const std::string& DataDir);

// The rescue files of TaskFile beside it and in DataDir, in that order and
// by number.
std::vector<std::string> FindRescueFiles(const std::string& TaskFile, const std::string& DataDir);

// What the user is told when the shutdown's save failed with SaveError: where
// the tasks are now, or that no place could take them.
std::string ShutdownSaveFailedText(const std::string& SaveError, const TRescueResult& Kept);

// What the next start tells about the rescue files it found.
std::string RescueFilesFoundText(const std::string& TaskFile, const std::vector<std::string>& Files);
