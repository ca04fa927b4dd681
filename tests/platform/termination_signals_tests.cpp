// SIGTERM, SIGINT and SIGHUP arrive as a Qt signal on the main thread.
#include "termination_signals.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(TerminationSignals, EachSignalArrivesOnTheEventLoop)
{
    TTerminationSignals Signals;
    QSignalSpy Received(&Signals, &TTerminationSignals::Received);
    for (int Signal : {SIGTERM, SIGINT, SIGHUP}) {
        Received.clear();
        std::raise(Signal);
        ASSERT_TRUE(Received.count() == 1 || Received.wait(2000)) << Signal;
        EXPECT_EQ(Received.takeFirst().at(0).toInt(), Signal);
    }
}

TEST(TerminationSignals, SignalBeforeAnyReceiverWaitsForIt)
{
    // The window is still being created (a message box may run its own
    // loop) when the signal comes; it must reach the window once connected.
    TTerminationSignals Signals;
    std::raise(SIGTERM);
    QCoreApplication::processEvents();
    QTest::qWait(50);
    QSignalSpy Received(&Signals, &TTerminationSignals::Received);
    ASSERT_TRUE(Received.count() == 1 || Received.wait(2000));
    EXPECT_EQ(Received.takeFirst().at(0).toInt(), SIGTERM);
}

}   // namespace
