// SIGTERM, SIGINT and SIGHUP arrive as a Qt signal on the main thread.
#include "termination_signals.h"

#include <QSignalSpy>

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

}   // namespace
