// When the reminder timer ticks next: whole seconds of the wall clock, an
// extra pass at a deadline between them, late ticks and clock changes.
#include "tick_schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

TDateTime At(int Second, int Millisecond)
{
    return EncodeDateTime(2026, 3, 2, 12, 0, Second, Millisecond);
}

TEST(TickSchedule, NextWholeSecondPlusTheMarginOrAPendingDeadlineBeforeIt)
{
    struct Case { const char* What; TDateTime Now, Deadline; int Delay; };
    const Case Cases[] = {
        {"on a whole second", At(0, 0), NaN, 1000 + TickMarginMs},
        {"just after one", At(0, 4), NaN, 996 + TickMarginMs},
        {"mid-second", At(0, 500), NaN, 500 + TickMarginMs},
        {"just before the next", At(0, 999), NaN, 1 + TickMarginMs},
        {"a tick 3.7 s late: one tick at the next second", At(3, 700), NaN, 300 + TickMarginMs},
        {"deadline mid-second", At(0, 100), At(0, 300), 200 + TickMarginMs},
        {"deadline on the next second", At(0, 100), At(1, 0), 900 + TickMarginMs},
        {"deadline after the next second", At(0, 100), At(1, 200), 900 + TickMarginMs},
        {"deadline under a millisecond ahead", At(0, 100), At(0, 100) + OneMillisecond / 3,
         TickMarginMs},
        {"deadline now: the pass is running", At(0, 100), At(0, 100), 900 + TickMarginMs},
        {"deadline passed", At(0, 100), At(0, 50), 900 + TickMarginMs},
        {"no deadline", At(0, 100), NaN, 900 + TickMarginMs},
        {"invalid deadline", At(0, 100), 1e300, 900 + TickMarginMs},
        {"invalid now", NaN, At(0, 300), 1000},
        {"before 1899, counting down", FromMilliseconds(-1500), NaN, 500 + TickMarginMs},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(TickDelayMs(C.Now, C.Deadline), C.Delay) << C.What;
}

TEST(TickSchedule, EveryTickLandsJustAfterTheNextWholeSecond)
{
    // Wherever in the second a tick ends, the next one is aimed at the
    // margin past the following whole second, never further and never at
    // the second it is in.
    const std::int64_t Base = ToMilliseconds(At(0, 0));
    for (int Into = 0; Into < 1000; ++Into) {
        const int Delay = TickDelayMs(FromMilliseconds(Base + Into));
        ASSERT_GE(Delay, 1) << Into;
        ASSERT_LE(Delay, 1000 + TickMarginMs) << Into;
        EXPECT_EQ(Base + Into + Delay, Base + 1000 + TickMarginMs) << Into;
    }
}

TEST(TickSchedule, LateTicksAndClockChangesCatchUpAtTheNextSecond)
{
    // A run of ticks: each starts Delay later on the wall clock, plus what
    // the machine or the clock adds. Whatever is added, the next tick is at
    // most one second and the margin away, and a tick that is not held up
    // again lands just after a whole second.
    struct Step { const char* What; std::int64_t AddedMs; };
    const Step Steps[] = {
        {"on time", 0},        {"busy machine", 2750},  {"on time", 0},
        {"clock set back an hour", -3600000 + 123}, {"on time", 0},
        {"resume after a night", 8 * 3600000 + 17}, {"on time", 0},
        {"clock set forward a bit", 400},            {"on time", 0},
    };
    std::int64_t Wall = ToMilliseconds(At(0, 0)) + 321;
    for (const Step& S : Steps) {
        const int Delay = TickDelayMs(FromMilliseconds(Wall));
        ASSERT_GE(Delay, 1) << S.What;
        ASSERT_LE(Delay, 1000 + TickMarginMs) << S.What;
        Wall += Delay;
        EXPECT_EQ(((Wall % 1000) + 1000) % 1000, TickMarginMs) << S.What;
        Wall += S.AddedMs;
    }
}

TEST(TickSchedule, ABoxDueBetweenSecondsGetsAPassJustAfterItsDeadline)
{
    // A deadline at 12:00:00.730 whose alert is pending: the tick at .005
    // aims at .735, and the one after it at the next whole second again.
    const TDateTime Deadline = At(0, 730);
    std::int64_t Wall = ToMilliseconds(At(0, 5));
    int Delay = TickDelayMs(FromMilliseconds(Wall), Deadline);
    EXPECT_EQ(Delay, 725 + TickMarginMs);
    Wall += Delay;
    EXPECT_GT(FromMilliseconds(Wall), Deadline);
    // The pass raised the alert: no deadline is pending any more.
    EXPECT_EQ(TickDelayMs(FromMilliseconds(Wall)), 1000 - 735 + TickMarginMs);
}

TEST(NextAlertDeadline, EarliestPendingDeadlineAfterNow)
{
    const TDateTime Now = At(10, 0);
    auto Task = [](TDateTime Deadline, bool Pending) {
        TEventItem Item;
        Item.Deadline = Deadline;
        Item.AlertPending = Pending;
        return Item;
    };
    struct Case { const char* What; std::vector<TEventItem> Items; TDateTime Want; };
    const Case Cases[] = {
        {"empty list", {}, NaN},
        {"none pending", {Task(At(20, 0), false)}, NaN},
        {"only passed", {Task(At(5, 0), true), Task(Now, true)}, NaN},
        {"the earliest of several, in any order",
         {Task(At(40, 0), true), Task(At(11, 500), true), Task(At(11, 100), false),
          Task(At(30, 0), true)},
         At(11, 500)},
        {"invalid deadlines are no deadline", {Task(NaN, true), Task(At(12, 0), true)}, At(12, 0)},
    };
    for (const Case& C : Cases) {
        const TDateTime Got = NextAlertDeadline(C.Items, Now);
        if (std::isnan(C.Want))
            EXPECT_TRUE(std::isnan(Got)) << C.What;
        else
            EXPECT_EQ(Got, C.Want) << C.What;
    }
}

}   // namespace
