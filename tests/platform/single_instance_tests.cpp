// One program per directory: the second start hands over to the first.
#include "single_instance.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(SingleInstance, SecondStartAsksTheFirstToShowItself)
{
    QTemporaryDir Dir;
    const QString Path = Dir.path() + QLatin1Char('/');
    TSingleInstance First(Path);
    ASSERT_EQ(First.Start(), TSingleInstance::TRole::Primary);
    QSignalSpy Raised(&First, &TSingleInstance::RaiseRequested);
    TSingleInstance Second(Path);
    EXPECT_EQ(Second.Start(), TSingleInstance::TRole::Secondary);
    EXPECT_TRUE(Raised.wait(3000));
}

TEST(SingleInstance, OtherDirectoriesDoNotInterfere)
{
    QTemporaryDir A, B;
    TSingleInstance First(A.path() + QLatin1Char('/'));
    TSingleInstance Second(B.path() + QLatin1Char('/'));
    EXPECT_EQ(First.Start(), TSingleInstance::TRole::Primary);
    EXPECT_EQ(Second.Start(), TSingleInstance::TRole::Primary);
    EXPECT_NE(TSingleInstance::ServerName(A.path()), TSingleInstance::ServerName(B.path()));
}

TEST(SingleInstance, TheDirectoryIsFreeAgainAfterTheFirstEnds)
{
    QTemporaryDir Dir;
    const QString Path = Dir.path() + QLatin1Char('/');
    {
        TSingleInstance First(Path);
        ASSERT_EQ(First.Start(), TSingleInstance::TRole::Primary);
    }
    TSingleInstance Next(Path);
    EXPECT_EQ(Next.Start(), TSingleInstance::TRole::Primary);
}

TEST(SingleInstance, AMissingDirectoryRunsUnguarded)
{
    QTemporaryDir Dir;
    TSingleInstance Lone(Dir.path() + QStringLiteral("/no/such/dir/"));
    EXPECT_EQ(Lone.Start(), TSingleInstance::TRole::Unguarded);
}

}   // namespace
