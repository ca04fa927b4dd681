// Where the program keeps its files: beside a writable executable, or in the
// user's XDG directories once installed.
#include "program_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <sys/stat.h>

namespace {

// Checks where LocateProgramFiles puts each program file by feeding it a fake TProgramEnvironment
// for each row of a table. It then checks CreateProgramDirectories, the real environment and
// FirstExistingFile against the actual file system. Each row gives only inputs and the three
// expected directories, and the test derives every file path from them. The fake answers Writable
// only for the executable's own directory and IsDirectory only for ShareDir, so every other probed
// path counts as read-only or absent. Home is fixed to /home/ann.
struct TLocationCase {
    const char* Name;
    const char* Executable;
    bool Writable;            // the executable's directory
    const char* ShareDir;     // an existing installed data directory, or ""
    const char* XdgDataHome;  // as set; nullptr: unset
    // Same convention as XdgDataHome: nullptr leaves the variable unset, while "" sets it empty.
    const char* XdgConfigHome;
    // Expected
    bool Portable;
    const char* DataDir;
    const char* ConfigDir;
    // Where shipped files such as help.html are looked for; it is expected even when no such
    // directory exists.
    const char* InstalledDataDir;
};

// The rows show the expected normalisation. In the "XDG set" row, "/xdg/data/" gives
// "/xdg/data/norvella/" without a doubled slash, and "/xdg//config" gives "/xdg/config/norvella/".
// Empty or relative XDG values fall back to /home/ann/.local/share and /home/ann/.config. A
// portable row ignores XDG entirely and puts all three directories in ProgramDir. For
// /usr/local/bin without data, the installed directory is still expected at the share path beside
// bin. For /opt/norvella, the program's own directory is expected to serve as the installed one.
const TLocationCase LocationCases[] = {
    {"build tree", "/home/ann/src/norvella/build/bin/norvella", true, "", nullptr, nullptr,
     true, "/home/ann/src/norvella/build/bin/", "/home/ann/src/norvella/build/bin/",
     "/home/ann/src/norvella/build/bin/"},
    {"portable copy", "/home/ann/Apps/Norvella 1.1/norvella", true, "", "/xdg/data", "/xdg/config",
     true, "/home/ann/Apps/Norvella 1.1/", "/home/ann/Apps/Norvella 1.1/",
     "/home/ann/Apps/Norvella 1.1/"},
    {"installed, XDG unset", "/usr/bin/norvella", false, "/usr/share/norvella/", nullptr, nullptr,
     false, "/home/ann/.local/share/norvella/", "/home/ann/.config/norvella/",
     "/usr/share/norvella/"},
    {"installed, XDG set", "/usr/bin/norvella", false, "/usr/share/norvella/", "/xdg/data/",
     "/xdg//config", false, "/xdg/data/norvella/", "/xdg/config/norvella/",
     "/usr/share/norvella/"},
    {"installed, XDG empty", "/usr/bin/norvella", false, "/usr/share/norvella/", "", "", false,
     "/home/ann/.local/share/norvella/", "/home/ann/.config/norvella/", "/usr/share/norvella/"},
    {"installed, XDG relative", "/usr/bin/norvella", false, "/usr/share/norvella/", "data",
     "./config", false, "/home/ann/.local/share/norvella/", "/home/ann/.config/norvella/",
     "/usr/share/norvella/"},
    // An installed layout is used as such even where the user may write
    // (root, or an unpacked package), so /usr/bin never fills with files.
    {"installed, writable", "/tmp/root/usr/bin/norvella", true, "/tmp/root/usr/share/norvella/",
     nullptr, nullptr, false, "/home/ann/.local/share/norvella/", "/home/ann/.config/norvella/",
     "/tmp/root/usr/share/norvella/"},
    {"read-only bin without its data", "/usr/local/bin/norvella", false, "", nullptr, nullptr,
     false, "/home/ann/.local/share/norvella/", "/home/ann/.config/norvella/",
     "/usr/local/share/norvella/"},
    {"read-only directory of its own", "/opt/norvella/norvella", false, "", nullptr, "/cfg",
     false, "/home/ann/.local/share/norvella/", "/cfg/norvella/", "/opt/norvella/"},
};

class ProgramFilesLocation : public ::testing::TestWithParam<TLocationCase> {};

TEST_P(ProgramFilesLocation, DecidesEveryFile)
{
    const TLocationCase& Case = GetParam();
    TProgramEnvironment Env;
    Env.ExecutablePath = QString::fromUtf8(Case.Executable);
    Env.Home = QStringLiteral("/home/ann");
    Env.XdgDataHome = Case.XdgDataHome ? QString::fromUtf8(Case.XdgDataHome) : QString();
    Env.XdgConfigHome = Case.XdgConfigHome ? QString::fromUtf8(Case.XdgConfigHome) : QString();
    // QFileInfo::path() drops the trailing slash, so one is added because every expected directory
    // ends in '/'.
    const QString ProgramDir = QFileInfo(Env.ExecutablePath).path() + QLatin1Char('/');
    // Both lambdas capture Case and ProgramDir by reference, so they stay valid only while this
    // test body runs.
    Env.Writable = [&](const QString& Dir) { return Case.Writable && Dir == ProgramDir; };
    Env.IsDirectory = [&](const QString& Dir) {
        // An empty ShareDir has '\0' as its first character, so no directory exists at all for
        // those rows.
        return *Case.ShareDir && Dir == QString::fromUtf8(Case.ShareDir);
    };

    const TProgramFiles Files = LocateProgramFiles(Env);
    const QString Data = QString::fromUtf8(Case.DataDir);
    const QString Config = QString::fromUtf8(Case.ConfigDir);
    const QString Installed = QString::fromUtf8(Case.InstalledDataDir);
    EXPECT_EQ(Files.Portable, Case.Portable);
    EXPECT_EQ(Files.ProgramDir, ProgramDir);
    EXPECT_EQ(Files.DataDir, Data);
    EXPECT_EQ(Files.ConfigDir, Config);
    EXPECT_EQ(Files.InstalledDataDir, Installed);
    EXPECT_EQ(Files.TaskFile, Data + QStringLiteral("Events.dat"));
    EXPECT_EQ(Files.LockFile, Data + QStringLiteral("norvella.lock"));
    EXPECT_EQ(Files.SettingsFile, Config + QStringLiteral("to-do.ini"));
    EXPECT_EQ(Files.HelpFile, Installed + QStringLiteral("help.html"));
    // A portable program reads its language file only beside itself. An installed one tries the
    // user's copy in ConfigDir before the shipped one, and this order is what FirstExistingFile
    // relies on.
    const QStringList Languages =
        Case.Portable ? QStringList{ProgramDir + QStringLiteral("language.lng")}
                      : QStringList{Config + QStringLiteral("language.lng"),
                                    Installed + QStringLiteral("language.lng")};
    EXPECT_EQ(Files.LanguageFiles, Languages);
}

// Parameter names in gtest may hold only letters, digits and '_'. Every other character becomes
// '_', so "installed, XDG unset" turns into "installed__XDG_unset". The row names must therefore
// stay distinct after this mapping.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramFilesLocation, ::testing::ValuesIn(LocationCases),
                         [](const ::testing::TestParamInfo<TLocationCase>& Info) {
                             std::string Name;
                             for (const char* c = Info.param.Name; *c; ++c)
                                 Name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return Name;
                         });

TEST(ProgramFiles, TheRealEnvironmentFindsThisExecutablesDirectory)
{
    const TProgramEnvironment Env = CurrentProgramEnvironment();
    const TProgramFiles Files = LocateProgramFiles(Env);
    EXPECT_TRUE(QFileInfo(Env.ExecutablePath).isFile());
    // The test binary lies in the build tree, which is writable.
    EXPECT_TRUE(Files.Portable);
    // absolutePath() has no trailing slash, hence the explicit "/Events.dat".
    EXPECT_EQ(Files.TaskFile, QFileInfo(Env.ExecutablePath).absolutePath() + QStringLiteral("/Events.dat"));
}

TEST(ProgramFiles, CreatesMissingDirectoriesPrivateToTheUser)
{
    QTemporaryDir Root;
    TProgramFiles Files;
    // Several levels below the temporary root are missing, so the call must create the parents as
    // well.
    Files.DataDir = Root.path() + QStringLiteral("/home/.local/share/norvella/");
    Files.ConfigDir = Root.path() + QStringLiteral("/home/.config/norvella/");
    QString Error;
    ASSERT_TRUE(CreateProgramDirectories(Files, Error)) << Error.toStdString();
    EXPECT_TRUE(QFileInfo(Files.DataDir).isDir());
    EXPECT_TRUE(QFileInfo(Files.ConfigDir).isDir());
    struct stat St {};
    ASSERT_EQ(::stat(QFile::encodeName(Files.DataDir).constData(), &St), 0);
    // Only DataDir is checked for mode 0700; ConfigDir is created by the same call.
    EXPECT_EQ(St.st_mode & 0777, 0700u);
    // Existing directories are fine, and keep their mode.
    ::chmod(QFile::encodeName(Root.path()).constData(), 0755);
    EXPECT_TRUE(CreateProgramDirectories(Files, Error));
    ASSERT_EQ(::stat(QFile::encodeName(Root.path()).constData(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0755u);
}

TEST(ProgramFiles, ADirectoryThatCannotBeCreatedIsReportedByName)
{
    QTemporaryDir Root;
    // A regular file named "config" sits where a parent directory is needed, so config/norvella
    // cannot be created.
    QFile InTheWay(Root.path() + QStringLiteral("/config"));
    ASSERT_TRUE(InTheWay.open(QIODevice::WriteOnly));
    InTheWay.close();
    TProgramFiles Files;
    Files.DataDir = Root.path() + QStringLiteral("/data/norvella/");
    Files.ConfigDir = Root.path() + QStringLiteral("/config/norvella/");
    QString Error;
    EXPECT_FALSE(CreateProgramDirectories(Files, Error));
    // The message quotes the path without its trailing slash, and startsWith allows further text
    // after the sentence.
    EXPECT_TRUE(Error.startsWith(QStringLiteral("Cannot create directory \"%1/config/norvella\".")
                                     .arg(Root.path())))
        << Error.toStdString();
}

TEST(ProgramFiles, TheFirstLanguageFileThatExistsCounts)
{
    QTemporaryDir Dir;
    const QString Config = Dir.path() + QStringLiteral("/config.lng");
    const QString Shipped = Dir.path() + QStringLiteral("/shipped.lng");
    QFile File(Shipped);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.close();
    // Only the shipped file exists, so the second candidate is returned.
    EXPECT_EQ(FirstExistingFile({Config, Shipped}), Shipped);
    ASSERT_TRUE(QFile::copy(Shipped, Config));
    // Once both files exist, the earlier entry in the list wins.
    EXPECT_EQ(FirstExistingFile({Config, Shipped}), Config);
    // A directory does not count as an existing file, and with no match the result is a null
    // QString.
    EXPECT_EQ(FirstExistingFile({Dir.path(), Dir.path() + QStringLiteral("/none")}), QString());
}

}   // namespace
