// The desktop's autostart entry: written with the executable's path when on,
// removed when off, rewritten when the program has moved, and left alone
// where it cannot be written.
#include "autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& Path)
{
    QFile File(Path);
    // A file that cannot be opened reads as empty. An entry that is absent therefore compares like
    // an empty one.
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// The value after "Exec=" on the first line that starts with it, or empty when there is none.
QByteArray ExecLine(const QString& Path)
{
    for (const QByteArray& Line : ReadAll(Path).split('\n')) {
        if (Line.startsWith("Exec="))
            return Line.mid(5);
    }
    return QByteArray();
}

struct TExecCase {
    const char* Path;
    const char* Exec;
};

class DesktopExec : public ::testing::TestWithParam<TExecCase> {};

TEST_P(DesktopExec, QuotesAndEscapesThePath)
{
    EXPECT_EQ(DesktopExecValue(QString::fromUtf8(GetParam().Path)).toStdString(), GetParam().Exec);
}

// The cases expect quotes only when the path holds a space, a quote, a tab or a shell character. A
// % is doubled whether or not quotes are added. Non-ASCII letters pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Paths, DesktopExec,
    ::testing::Values(
        TExecCase{"/usr/bin/norvella", "/usr/bin/norvella"},
        TExecCase{"/home/ann/My Programs/norvella", "\"/home/ann/My Programs/norvella\""},
        TExecCase{"/home/ann/it's/norvella", "\"/home/ann/it's/norvella\""},
        TExecCase{"/home/ann/$x/`y`/norvella", "\"/home/ann/\\\\$x/\\\\`y\\\\`/norvella\""},
        TExecCase{"/home/ann/say \"hi\"/norvella", "\"/home/ann/say \\\\\"hi\\\\\"/norvella\""},
        TExecCase{"/home/ann/back\\slash/norvella", "\"/home/ann/back\\\\\\\\slash/norvella\""},
        TExecCase{"/home/ann/100%/norvella", "/home/ann/100%%/norvella"},
        TExecCase{"/home/ann/50% off/norvella", "\"/home/ann/50%% off/norvella\""},
        TExecCase{"/home/ann/tab\there/norvella", "\"/home/ann/tab\\there/norvella\""},
        TExecCase{"/home/ann/Pläne/norvella", "/home/ann/Pläne/norvella"}));

// Home and the config directory are temporary, so the entry never reaches the user's real
// configuration. The executable path contains a space, so its Exec value has to be quoted.
class Autostart : public ::testing::Test {
protected:
    Autostart()
    {
        Env.Home = Home.path();
        Env.XdgConfigHome = Config.path();
        Env.ExecutablePath = QStringLiteral("/opt/My Tools/bin/norvella");
    }
    // Where the entry must be while XdgConfigHome points at the temporary config directory.
    QString Entry() const { return Config.path() + QStringLiteral("/autostart/norvella.desktop"); }

    QTemporaryDir Home;
    QTemporaryDir Config;
    TAutostartEnvironment Env;
};

TEST_F(Autostart, OnWritesTheEntryWithTheQuotedPathOffRemovesIt)
{
    EXPECT_EQ(AutostartEntryPath(Env), Entry());
    ASSERT_TRUE(ApplyAutostart(true, Env));
    // The whole file is compared byte for byte. This pins the key order and the final newline.
    EXPECT_EQ(ReadAll(Entry()), QByteArray("[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=Norvella\n"
                                           "Comment=Task list and reminder\n"
                                           "Exec=\"/opt/My Tools/bin/norvella\"\n"
                                           "Icon=norvella\n"
                                           "Terminal=false\n"
                                           "X-GNOME-Autostart-enabled=true\n"));
    // On again changes nothing.
    EXPECT_TRUE(ApplyAutostart(true, Env));
    EXPECT_EQ(ExecLine(Entry()), QByteArray("\"/opt/My Tools/bin/norvella\""));
    // Switching off deletes the entry file.
    EXPECT_TRUE(ApplyAutostart(false, Env));
    EXPECT_FALSE(QFileInfo::exists(Entry()));
    // Off with no entry is no failure.
    EXPECT_TRUE(ApplyAutostart(false, Env));
}

TEST_F(Autostart, AMovedProgramRegistersItsNewPath)
{
    // Registers the old path first, so the second call has to rewrite an entry that already
    // exists.
    ASSERT_TRUE(ApplyAutostart(true, Env));
    Env.ExecutablePath = QStringLiteral("/usr/bin/norvella");
    ASSERT_TRUE(ApplyAutostart(true, Env));
    EXPECT_EQ(ExecLine(Entry()), QByteArray("/usr/bin/norvella"));
}

TEST_F(Autostart, WithoutXdgConfigHomeTheEntryLivesUnderHome)
{
    // An empty or relative XDG config directory is unusable, as the XDG base directory rules say.
    // The entry then goes under Home/.config.
    for (const QString& Unusable : {QString(), QStringLiteral("relative/config")}) {
        Env.XdgConfigHome = Unusable;
        const QString Expected = Home.path() + QStringLiteral("/.config/autostart/norvella.desktop");
        EXPECT_EQ(AutostartEntryPath(Env), Expected);
        ASSERT_TRUE(ApplyAutostart(true, Env));
        EXPECT_TRUE(QFileInfo::exists(Expected));
        ASSERT_TRUE(ApplyAutostart(false, Env));
        EXPECT_FALSE(QFileInfo::exists(Expected));
    }
}

// A plain file occupies the directory's name. Switching on fails and leaves the file alone.
// Switching off succeeds because there is no entry to remove. Afterwards the config directory
// still holds only that file.
TEST_F(Autostart, ADirectoryThatCannotBeWrittenChangesNothing)
{
    // A file where the autostart directory should be.
    QFile InTheWay(Config.path() + QStringLiteral("/autostart"));
    ASSERT_TRUE(InTheWay.open(QIODevice::WriteOnly));
    InTheWay.write("mine");
    InTheWay.close();
    EXPECT_FALSE(ApplyAutostart(true, Env));
    EXPECT_TRUE(ApplyAutostart(false, Env));
    EXPECT_EQ(ReadAll(InTheWay.fileName()), QByteArray("mine"));
    EXPECT_EQ(QDir(Config.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("autostart")});
}

}   // namespace
