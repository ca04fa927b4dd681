/*
 * Builds and applies the per-user autostart registration. On Windows this is a named value under
 * the user's Run key, set to the executable's native path. Elsewhere it is a freedesktop desktop
 * entry under the XDG config home. CurrentAutostartEnvironment captures the executable path, home
 * directory and XDG_CONFIG_HOME once, and every other function takes that snapshot, so callers can
 * pass their own. AutostartEntryText wraps DesktopExecValue's escaped path in fixed entry text,
 * and ApplyAutostart either writes that text through WriteEntry or deletes the file.
 */
#include "autostart.h"

#include "xdg_dirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_WIN
#include <QSettings>
#else
#include "file_io.h"
#endif

namespace {

// Characters that make an Exec argument need quotes.
bool Reserved(QChar C)
{
    // Only membership is tested, so the order of this string does not matter; a single blank or
    // tab is enough to make DesktopExecValue quote the whole path.
    static const QString Chars = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return Chars.contains(C);
}

QString ConfigHome(const TAutostartEnvironment& Env)
{
    // XdgBaseDirectory chooses between the XDG value and Home plus .config; cleanPath then folds
    // doubled slashes and dot segments, so appending /autostart/... gives one tidy path.
    return QDir::cleanPath(XdgBaseDirectory(Env.XdgConfigHome, Env.Home, QStringLiteral(".config")));
}

#ifndef Q_OS_WIN
bool WriteEntry(const QString& Path, const QByteArray& Text)
{
    // Sizes are compared before reading, so a file of another length is not read. An identical
    // file is left untouched, which keeps the repeated apply at every start from rewriting it.
    QFile Existing(Path);
    if (Existing.open(QIODevice::ReadOnly) && Existing.size() == Text.size()
        && Existing.readAll() == Text)
        return true;   // already so: nothing to write
    // The read handle is closed before the replacement so the file is not held open while it is
    // swapped.
    Existing.close();
    // mkpath also succeeds when the directory already exists, and it creates missing parents such
    // as autostart under a fresh config home.
    if (!QDir().mkpath(QFileInfo(Path).path()))
        return false;
    // Success is a return of 0; the path is converted with the local file name encoding into the
    // std::string that ReplaceFileKeepingLink takes.
    return ReplaceFileKeepingLink(QFile::encodeName(Path).toStdString(), Text.toStdString()) == 0;
}
#endif

}   // namespace

TAutostartEnvironment CurrentAutostartEnvironment()
{
    TAutostartEnvironment Env;
    Env.ExecutablePath = QCoreApplication::applicationFilePath();
    Env.Home = QDir::homePath();
    Env.XdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    return Env;
}

QString AutostartEntryPath(const TAutostartEnvironment& Env)
{
    return ConfigHome(Env) + QStringLiteral("/autostart/norvella.desktop");
}

QString DesktopExecValue(const QString& ExecutablePath)
{
    // The quoting of an Exec argument: in double quotes, with '"', '`', '$'
    // and '\' escaped by a backslash.
    QString Argument = ExecutablePath;
    // Example: /opt/My App/app contains a blank, so it becomes "/opt/My App/app" in quotes; a path
    // with no reserved character stays bare.
    if (std::any_of(Argument.cbegin(), Argument.cend(), Reserved)) {
        QString Quoted = QStringLiteral("\"");
        for (const QChar C : Argument) {
            // Only these four are escaped inside the quotes; a blank or a single quote is literal
            // there.
            if (C == QLatin1Char('"') || C == QLatin1Char('`') || C == QLatin1Char('$')
                || C == QLatin1Char('\\'))
                Quoted += QLatin1Char('\\');
            Quoted += C;
        }
        Argument = Quoted + QLatin1Char('"');
    }
    // A literal '%' is "%%" (a single one starts a field code).
    Argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Then the escapes of every string value, which readers undo first.
    QString Value;
    // This is a second escaping layer. A double quote in the path, which quoting already preceded
    // with one backslash, leaves here preceded by two.
    for (const QChar C : Argument) {
        if (C == QLatin1Char('\\'))
            Value += QStringLiteral("\\\\");
        else if (C == QLatin1Char('\n'))
            Value += QStringLiteral("\\n");
        else if (C == QLatin1Char('\t'))
            Value += QStringLiteral("\\t");
        else if (C == QLatin1Char('\r'))
            Value += QStringLiteral("\\r");
        else
            Value += C;
    }
    return Value;
}

QByteArray AutostartEntryText(const QString& ExecutablePath)
{
    // The result is UTF-8 and always ends with a line feed; WriteEntry compares it byte for byte
    // with the file on disk.
    return QByteArrayLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Norvella\n"
                             "Comment=Task list and reminder\n"
                             "Exec=")
           + DesktopExecValue(ExecutablePath).toUtf8()
           + QByteArrayLiteral("\n"
                               "Icon=norvella\n"
                               "Terminal=false\n"
                               "X-GNOME-Autostart-enabled=true\n");
}

bool ApplyAutostart(bool On, const TAutostartEnvironment& Env)
{
#ifdef Q_OS_WIN
    QSettings Run(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
                  QSettings::NativeFormat);
    if (On)
        Run.setValue(QStringLiteral("Ri-Vo Vore"), QDir::toNativeSeparators(Env.ExecutablePath));
    else
        Run.remove(QStringLiteral("Ri-Vo Vore"));
    // sync writes the change out now, so status reports whether this set or remove actually
    // reached the registry.
    Run.sync();
    return Run.status() == QSettings::NoError;
#else
    const QString Path = AutostartEntryPath(Env);
    if (On)
        return WriteEntry(Path, AutostartEntryText(Env.ExecutablePath));
    const QFileInfo Entry(Path);
    // A dangling symbolic link is not reported by exists, so isSymLink is checked too. Only when
    // neither holds is removal a no-op that succeeds.
    if (!Entry.exists() && !Entry.isSymLink())
        return true;
    return QFile::remove(Path);
#endif
}
