/*
 * Decides where the program's files live, from a TProgramEnvironment that
 * CurrentProgramEnvironment fills from the real process or a test fills by hand.
 * LocateProgramFiles turns that environment into a TProgramFiles: either everything in the
 * executable's directory, or XDG data and config directories plus an installed share directory.
 * Callers then pass the result to CreateProgramDirectories before writing anything.
 * FirstExistingFile picks the first usable candidate, such as the language file, from the list it
 * holds.
 */
#include "program_files.h"

#include "xdg_dirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString WithSlash(QString Directory)
{
    if (!Directory.endsWith(QLatin1Char('/')))
        Directory += QLatin1Char('/');
    return Directory;
}

// An XDG base directory, cleaned and with its trailing slash.
QString XdgBase(const QString& Value, const QString& Home, const QString& Default)
{
    return WithSlash(QDir::cleanPath(XdgBaseDirectory(Value, Home, Default)));
}

#ifndef Q_OS_WIN
// Starts its search at index 1, so that the leading '/' of an absolute path does not yield an
// empty first part. For "/home/u/.local/share/norvella" it calls mkdir on "/home", "/home/u", and
// so on up to the full path. Components that already exist fail with EEXIST and keep their own
// mode.
bool MakeDirectory(const QString& Directory, QString& Error)
{
    // Each missing component in turn, so that only what is created here gets
    // the private mode.
    const QString Clean = QDir::cleanPath(Directory);
    const auto Fail = [&Error](const QString& Path, int Code) {
        Error = QStringLiteral("Cannot create directory \"%1\". %2")
                    .arg(Path, QString::fromLocal8Bit(std::strerror(Code)));
        return false;
    };
    int From = 1;
    for (;;) {
        const int Slash = Clean.indexOf(QLatin1Char('/'), From);
        const QString Part = Slash < 0 ? Clean : Clean.left(Slash);
        const QByteArray Name = QFile::encodeName(Part);
        // EEXIST is also returned when a plain file has the name. The isDir check after the loop
        // catches that case for the last component.
        if (::mkdir(Name.constData(), 0700) != 0 && errno != EEXIST)
            return Fail(Part, errno);
        if (Slash < 0)
            break;
        From = Slash + 1;
    }
    if (!QFileInfo(Clean).isDir())
        return Fail(Clean, ENOTDIR);
    return true;
}
#else
// Qt creates every missing component with its default mode. Nothing here makes them private.
bool MakeDirectory(const QString& Directory, QString& Error)
{
    if (QDir().mkpath(Directory))
        return true;
    Error = QStringLiteral("Cannot create directory \"%1\".").arg(QDir::toNativeSeparators(Directory));
    return false;
}
#endif

}   // namespace

TProgramEnvironment CurrentProgramEnvironment()
{
    TProgramEnvironment Env;
    Env.ExecutablePath = QCoreApplication::applicationFilePath();
    Env.Home = QDir::homePath();
    Env.XdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    Env.XdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // W_OK is not enough on POSIX: creating an entry in a directory also needs search permission,
    // hence X_OK.
    Env.Writable = [](const QString& Directory) {
#ifndef Q_OS_WIN
        return ::access(QFile::encodeName(Directory).constData(), W_OK | X_OK) == 0;
#else
        return QFileInfo(Directory).isWritable();
#endif
    };
    Env.IsDirectory = [](const QString& Directory) { return QFileInfo(Directory).isDir(); };
    return Env;
}

TProgramFiles LocateProgramFiles(const TProgramEnvironment& Env)
{
    TProgramFiles Files;
    const QFileInfo Executable(Env.ExecutablePath);
    // Cleaned and absolute, so "/opt/x/bin/../bin" compares as "/opt/x/bin/" in the "bin" test
    // below.
    const QString ProgramDir = WithSlash(QDir::cleanPath(Executable.absolutePath()));
    Files.ProgramDir = ProgramDir;

    // <prefix>/bin/norvella reads its data from <prefix>/share/norvella.
    const QDir BinDir(ProgramDir);
    QString Installed = ProgramDir;
    bool InstalledLayout = false;
    // Example: "/usr/bin/" gives "/usr/share/norvella/". Any other directory name leaves Installed
    // equal to ProgramDir.
    if (BinDir.dirName() == QLatin1String("bin")) {
        const QString Share =
            WithSlash(QDir::cleanPath(ProgramDir + QStringLiteral("../share/norvella")));
        Installed = Share;
        // An environment without IsDirectory never counts as installed.
        InstalledLayout = Env.IsDirectory && Env.IsDirectory(Share);
    }

    // A "bin" directory with its share directory beside it is never portable, even when writable.
    // A missing Writable also means not portable.
    Files.Portable = !InstalledLayout && Env.Writable && Env.Writable(ProgramDir);
    if (Files.Portable) {
        Files.DataDir = Files.ConfigDir = Files.InstalledDataDir = ProgramDir;
        Files.LanguageFiles = {ProgramDir + QStringLiteral("language.lng")};
    } else {
        // An empty home falls back to the root, so the XDG defaults still form absolute paths.
        const QString Home = Env.Home.isEmpty() ? QStringLiteral("/") : Env.Home;
        // With XDG_DATA_HOME unset and Home "/home/u", XdgBase is expected to give
        // "/home/u/.local/share/", so DataDir becomes "/home/u/.local/share/norvella/".
        Files.DataDir = XdgBase(Env.XdgDataHome, Home, QStringLiteral(".local/share"))
                        + QStringLiteral("norvella/");
        Files.ConfigDir = XdgBase(Env.XdgConfigHome, Home, QStringLiteral(".config"))
                          + QStringLiteral("norvella/");
        Files.InstalledDataDir = Installed;
        // The settings directory's copy comes first, so a user's own file wins over the shipped
        // one.
        Files.LanguageFiles = {Files.ConfigDir + QStringLiteral("language.lng"),
                               Installed + QStringLiteral("language.lng")};
    }
    Files.TaskFile = Files.DataDir + QStringLiteral("Events.dat");
    Files.LockFile = Files.DataDir + QStringLiteral("norvella.lock");
    Files.SettingsFile = Files.ConfigDir + QStringLiteral("to-do.ini");
    // In portable mode InstalledDataDir is ProgramDir, so help is looked up beside the executable.
    Files.HelpFile = Files.InstalledDataDir + QStringLiteral("help.html");
    return Files;
}

bool CreateProgramDirectories(const TProgramFiles& Files, QString& Error)
{
    // The config directory is not tried when the data directory fails, so Error names the first
    // failure. In portable mode both are the same existing directory.
    return MakeDirectory(Files.DataDir, Error) && MakeDirectory(Files.ConfigDir, Error);
}

QString FirstExistingFile(const QStringList& Candidates)
{
    // Candidates are checked in list order. isFile rejects a directory of that name.
    for (const QString& Candidate : Candidates) {
        if (QFileInfo(Candidate).isFile())
            return Candidate;
    }
    return QString();
}
