// One program per directory: the second start hands over to the first.
#include "single_instance.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(SingleInstance, SecondStartAsksTheFirstToShowItself)
{
    QTemporaryDir Dir;
    const QString Path = Dir.path() + QStringLiteral("/norvella.lock");
    TSingleInstance First(Path);
    ASSERT_EQ(First.Start(), TSingleInstance::TRole::Primary);
    // The spy is attached after First becomes Primary and before Second starts, so it cannot miss
    // the request.
    QSignalSpy Raised(&First, &TSingleInstance::RaiseRequested);
    TSingleInstance Second(Path);
    EXPECT_EQ(Second.Start(), TSingleInstance::TRole::Secondary);
    // The request arrives asynchronously; wait() runs the event loop for up to three seconds so
    // that First can receive it.
    EXPECT_TRUE(Raised.wait(3000));
}

TEST(SingleInstance, OtherDirectoriesDoNotInterfere)
{
    QTemporaryDir A, B;
    TSingleInstance First(A.path() + QStringLiteral("/norvella.lock"));
    TSingleInstance Second(B.path() + QStringLiteral("/norvella.lock"));
    EXPECT_EQ(First.Start(), TSingleInstance::TRole::Primary);
    EXPECT_EQ(Second.Start(), TSingleInstance::TRole::Primary);
    // The server name is derived from the directory, so two directories never share one.
    EXPECT_NE(TSingleInstance::ServerName(A.path()), TSingleInstance::ServerName(B.path()));
}

TEST(SingleInstance, TheDirectoryIsFreeAgainAfterTheFirstEnds)
{
    QTemporaryDir Dir;
    const QString Path = Dir.path() + QStringLiteral("/norvella.lock");
    {
        TSingleInstance First(Path);
        // The closing brace destroys First, which must release the lock so that Next can become
        // Primary.
        ASSERT_EQ(First.Start(), TSingleInstance::TRole::Primary);
    }
    TSingleInstance Next(Path);
    EXPECT_EQ(Next.Start(), TSingleInstance::TRole::Primary);
}

TEST(SingleInstance, ALockWithNobodyAnsweringIsTakenOver)
{
    // A lock whose process id now belongs to another live process: locked,
    // but no program listens behind it.
    QTemporaryDir Dir;
    const QString Path = Dir.path() + QStringLiteral("/norvella.lock");
    QFile Leftover(Path);
    ASSERT_TRUE(Leftover.open(QIODevice::WriteOnly));
    // The file imitates a QLockFile entry naming this live process, its name and its host, so
    // QLockFile cannot treat it as stale.
    Leftover.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                   + QCoreApplication::applicationName().toUtf8() + '\n'
                   + QSysInfo::machineHostName().toUtf8() + '\n');
    Leftover.close();
    QLockFile Probe(Leftover.fileName());
    ASSERT_FALSE(Probe.tryLock(0)) << "the leftover must look held";
    TSingleInstance Next(Path);
    // Even though the lock looks held, nothing answers behind it, and Start is expected to claim
    // the directory.
    EXPECT_EQ(Next.Start(), TSingleInstance::TRole::Primary);
}

TEST(SingleInstance, ALockHeldByAProgramThatDoesNotAnswerIsNotTakenOver)
{
    QTemporaryDir Dir;
    const QString Path = Dir.path() + QStringLiteral("/norvella.lock");
    // A real QLockFile holds the lock, but no TSingleInstance listens behind it.
    QLockFile Held(Path);
    ASSERT_TRUE(Held.tryLock(0));
    TSingleInstance Next(Path);
    EXPECT_EQ(Next.Start(), TSingleInstance::TRole::Busy);
    // Start must report Busy and leave the other holder's lock untouched.
    EXPECT_TRUE(Held.isLocked());
}

#ifdef Q_OS_LINUX
TEST(SingleInstance, ASecondStartWithAnotherTemporaryDirectoryStillFindsTheFirst)
{
    QTemporaryDir Dir, TempA, TempB;
    const QByteArray Saved = qgetenv("TMPDIR");
    const QString Path = Dir.path() + QStringLiteral("/norvella.lock");
    qputenv("TMPDIR", TempA.path().toUtf8());
    TSingleInstance First(Path);
    ASSERT_EQ(First.Start(), TSingleInstance::TRole::Primary);
    QSignalSpy Raised(&First, &TSingleInstance::RaiseRequested);
    // The second start sees a different TMPDIR, yet it must still reach the first.
    qputenv("TMPDIR", TempB.path().toUtf8());
    TSingleInstance Second(Path);
    const TSingleInstance::TRole Role = Second.Start();
    // TMPDIR is restored right after Start so that the rest of the process is unaffected. isNull()
    // distinguishes an unset variable from an empty one, so each case is restored as it was.
    if (Saved.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", Saved);
    EXPECT_EQ(Role, TSingleInstance::TRole::Secondary);
    EXPECT_TRUE(Raised.wait(3000));
}
#endif

TEST(SingleInstance, AMissingDirectoryRunsUnguarded)
{
    QTemporaryDir Dir;
    TSingleInstance Lone(Dir.path() + QStringLiteral("/no/such/dir/norvella.lock"));
    // Without the directory no lock can be taken, and the program runs with no single-instance
    // check.
    EXPECT_EQ(Lone.Start(), TSingleInstance::TRole::Unguarded);
}

}   // namespace
