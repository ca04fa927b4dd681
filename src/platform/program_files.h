#pragma once
// Where the program keeps its files. This is the one place that decides it;
// everything else asks here.
//
// A program whose directory is writable keeps everything beside the
// executable, as a build tree or an unpacked portable copy does. An installed
// program (its directory not writable, or <prefix>/bin/norvella with its
// <prefix>/share/norvella beside it) keeps the tasks and the lock in
// $XDG_DATA_HOME/norvella, the settings in $XDG_CONFIG_HOME/norvella, reads
// "language.lng" from the settings' directory and then from the installed
// data directory, and opens the installed "help.html".

#include <QString>
#include <QStringList>

#include <functional>

// What the decision depends on; the tests stand in for it.
struct TProgramEnvironment {
    // The running executable's absolute path.
    QString ExecutablePath;
    // $HOME, $XDG_DATA_HOME, $XDG_CONFIG_HOME as set (empty when unset). An
    // XDG value that is empty or not absolute is ignored.
    QString Home;
    QString XdgDataHome;
    QString XdgConfigHome;
    // Whether files can be created in a directory.
    std::function<bool(const QString& Directory)> Writable;
    // Whether a directory exists.
    std::function<bool(const QString& Directory)> IsDirectory;
};

// The real process: its executable, its environment, the file system.
TProgramEnvironment CurrentProgramEnvironment();

// Directories end in '/'.
struct TProgramFiles {
    // Everything lives in the executable's directory.
    bool Portable = true;
    QString ProgramDir;
    // Where the tasks ("Events.dat") and the lock live.
    QString DataDir;
    // Where the settings ("to-do.ini") live.
    QString ConfigDir;
    // The installed read-only files ("help.html", a shipped "language.lng").
    QString InstalledDataDir;

    QString TaskFile;       // DataDir + "Events.dat"
    QString LockFile;       // DataDir + "norvella.lock"
    QString SettingsFile;   // ConfigDir + "to-do.ini"
    QString HelpFile;       // "help.html"
    // "language.lng" candidates, the first that exists counts.
    QStringList LanguageFiles;
};

TProgramFiles LocateProgramFiles(const TProgramEnvironment& Environment);

// Creates DataDir and ConfigDir when they are missing (new directories are
// private to the user, 0700). False with a message naming the directory when
// one cannot be created.
bool CreateProgramDirectories(const TProgramFiles& Files, QString& Error);

// The first of Candidates that is an existing file, or an empty text.
QString FirstExistingFile(const QStringList& Candidates);
