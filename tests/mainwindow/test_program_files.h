#pragma once
// The program's files as a portable copy in Directory keeps them: all of them
// beside the executable.
#include "program_files.h"

#include <QString>

inline TProgramFiles ProgramFilesIn(const QString& Directory)
{
    TProgramEnvironment Env;
    Env.ExecutablePath = Directory + QStringLiteral("/norvella");
    Env.Writable = [](const QString&) { return true; };
    Env.IsDirectory = [](const QString&) { return false; };
    return LocateProgramFiles(Env);
}
