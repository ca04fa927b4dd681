// GetFileVersion on real files: the program as built, stripped, without its
// section headers and cut short; files without the note; files that are no
// executables at all.
#include "file_version.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Every number starts at -1, so a test can tell numbers GetFileVersion left alone from numbers it
// wrote; Found holds its return value.
struct TVersion {
    int Major = -1, Minor = -1, Release = -1, Build = -1;
    bool Found = false;
    // Joins the four numbers with dots: 1, 2, 300, 40000 gives "1.2.300.40000", and an untouched
    // TVersion gives "-1.-1.-1.-1".
    QString Text() const
    {
        return QStringLiteral("%1.%2.%3.%4").arg(Major).arg(Minor).arg(Release).arg(Build);
    }
};

// V's own fields are the out arguments, so any number GetFileVersion does not write stays -1.
TVersion VersionOf(const QString& File)
{
    TVersion V;
    V.Found = GetFileVersion(File, V.Major, V.Minor, V.Release, V.Build);
    return V;
}

// Both come from build definitions; the tests compare ProjectVersion with Text(), so it has to be
// four dotted numbers for them to pass.
const QString Program = QStringLiteral(NORVELLA_EXECUTABLE);
const QString ProjectVersion = QStringLiteral(NORVELLA_PROJECT_VERSION);

class FileVersion : public ::testing::Test {
protected:
    // Every helper below writes into Dir, so nothing can run without it.
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    // A copy of the built program in the temporary directory.
    QString CopyOfProgram(const QString& Name)
    {
        const QString Copy = Dir.filePath(Name);
        EXPECT_TRUE(QFile::copy(Program, Copy));
        return Copy;
    }
    // File is closed when it leaves scope, so the bytes are on disk before the caller hands the
    // path to GetFileVersion.
    QString Write(const QString& Name, const QByteArray& Bytes)
    {
        QFile File(Dir.filePath(Name));
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Bytes);
        return File.fileName();
    }
    // An unopenable file reads as empty, which the callers' size and emptiness asserts turn into a
    // failure.
    static QByteArray Read(const QString& Name)
    {
        QFile File(Name);
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }

    QTemporaryDir Dir;
};

TEST_F(FileVersion, TheProgramCarriesTheProjectVersion)
{
    const TVersion V = VersionOf(Program);
    EXPECT_TRUE(V.Found);
    EXPECT_EQ(V.Text(), ProjectVersion);
}

#ifndef _WIN32

// An empty NORVELLA_STRIP skips the test; each strip option gets its own copy, so one run never
// strips the other's output.
TEST_F(FileVersion, StripKeepsIt)
{
    const QString Strip = QStringLiteral(NORVELLA_STRIP);
    if (Strip.isEmpty())
        GTEST_SKIP() << "no strip tool";
    for (const char* Option : {"--strip-all", "--strip-unneeded"}) {
        const QString Copy = CopyOfProgram(QStringLiteral("stripped%1").arg(Option));
        ASSERT_EQ(QProcess::execute(Strip, {QString::fromLatin1(Option), Copy}), 0);
        const TVersion V = VersionOf(Copy);
        EXPECT_TRUE(V.Found) << Option;
        EXPECT_EQ(V.Text(), ProjectVersion) << Option;
    }
}

// Tools that shrink executables to the bone drop the section headers; the
// note segment is still there.
TEST_F(FileVersion, FoundWithoutSectionHeaders)
{
    // Offsets 40 and 60 are e_shoff and e_shnum in a 64-bit header, so the asserts on class byte 4
    // and byte-order byte 5 guard them; zeroing both leaves only the program headers to lead to
    // the note.
    QByteArray Bytes = Read(Program);
    ASSERT_GE(Bytes.size(), 64);
    ASSERT_EQ(Bytes[4], 2) << "a 64-bit build is expected here";
    ASSERT_EQ(Bytes[5], 1) << "a little-endian build is expected here";
    std::memset(Bytes.data() + 40, 0, 8);   // e_shoff
    std::memset(Bytes.data() + 60, 0, 4);   // e_shnum, e_shstrndx
    const TVersion V = VersionOf(Write(QStringLiteral("no-sections"), Bytes));
    EXPECT_TRUE(V.Found);
    EXPECT_EQ(V.Text(), ProjectVersion);
}

TEST_F(FileVersion, ACopyCutShort)
{
    const QByteArray Whole = Read(Program);
    ASSERT_FALSE(Whole.isEmpty());
    // Cut inside the file header: nothing. Cut after the notes, which come
    // right after the program headers: the notes are still read.
    for (qsizetype Length : {qsizetype(4), qsizetype(40)}) {
        const TVersion V = VersionOf(Write(QStringLiteral("cut%1").arg(Length), Whole.left(Length)));
        // Major still -1 shows that a failed call writes none of the numbers.
        EXPECT_FALSE(V.Found) << Length;
        EXPECT_EQ(V.Major, -1) << "left as it was";
    }
    // Half the program still holds the notes, since they follow the program headers near the start
    // of the file.
    const TVersion Half = VersionOf(Write(QStringLiteral("half"), Whole.left(Whole.size() / 2)));
    EXPECT_TRUE(Half.Found);
    EXPECT_EQ(Half.Text(), ProjectVersion);
}

TEST_F(FileVersion, FilesWithoutItGiveFalseAndLeaveTheNumbers)
{
    // Bytes come from a pattern on the index, then the ELF magic goes in front, so the reader gets
    // past the magic and meets nonsense headers.
    QByteArray Garbage(100000, '\0');
    for (qsizetype I = 0; I < Garbage.size(); ++I)
        Garbage[I] = static_cast<char>((I * 2654435761u) >> 13);
    Garbage.replace(0, 4, "\x7f" "ELF");
    const QString Fifo = Dir.filePath(QStringLiteral("fifo"));
    // Opening a FIFO for reading waits for a writer, so this case passes only if GetFileVersion
    // returns without one.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);

    const struct {
        const char* What;
        // The test binary itself, which is an ELF executable without the note.
        QString File;
    } Cases[] = {
        {"an executable built without the note", QCoreApplication::applicationFilePath()},
        {"a missing file", Dir.filePath(QStringLiteral("missing"))},
        {"a directory", Dir.path()},
        {"an empty file", Write(QStringLiteral("empty"), QByteArray())},
        {"a text file", Write(QStringLiteral("text"), "Norvella 1.0.1.0\n")},
        {"garbage behind the ELF magic", Write(QStringLiteral("garbage"), Garbage)},
        {"a device", QStringLiteral("/dev/zero")},
        {"a pipe nobody writes to", Fifo},
    };
    for (const auto& C : Cases) {
        const TVersion V = VersionOf(C.File);
        EXPECT_FALSE(V.Found) << C.What;
        // Comparing the whole text checks all four numbers at once for being left at -1.
        EXPECT_EQ(V.Text(), QStringLiteral("-1.-1.-1.-1")) << C.What;
    }
}

#endif

}   // namespace
