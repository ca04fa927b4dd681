// The main window's rules as plain functions: edge snapping, the auto-hide
// slide, the close decision, the tray's default item and the clock text.
#include "clock_bar.h"
#include "close_rules.h"
#include "docking.h"
#include "tray_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct SnapCase {
    const char* Name;
    QRect Work;
    int X, Y;
    int ExpectX, ExpectY;
    bool ExpectDocked;
};

// A 219 x 379 window; work areas of a 1920 x 1080 screen.
const QRect FullWork(0, 0, 1920, 1040);               // panel at the bottom
const QRect RightPanelWork(0, 0, 1860, 1080);         // panel at the right
const QRect LeftPanelWork(60, 30, 1860, 1050);        // panels at the left and top

TEST(SnapToEdges, SnapsWithinElevenPixelsOfEachEdge)
{
    const SnapCase Cases[] = {
        {"free in the middle", FullWork, 500, 300, 500, 300, false},
        {"left 10 px away snaps", FullWork, 10, 300, 0, 300, true},
        {"left 11 px away stays", FullWork, 11, 300, 11, 300, false},
        {"top 10 px away snaps", FullWork, 500, 10, 500, 0, false},
        {"top 11 px away stays", FullWork, 500, 11, 500, 11, false},
        {"right 10 px away snaps", FullWork, 1920 - 219 - 10, 300, 1920 - 219, 300, true},
        {"right 11 px away stays", FullWork, 1920 - 219 - 11, 300, 1920 - 219 - 11, 300, false},
        {"bottom 10 px away snaps", FullWork, 500, 1040 - 379 - 10, 500, 1040 - 379, false},
        {"bottom 11 px away stays", FullWork, 500, 1040 - 379 - 11, 500, 1040 - 379 - 11, false},
        {"off the left edge comes back", FullWork, -50, 300, 0, 300, true},
        {"corner snaps both ways", FullWork, 5, 1040 - 379 - 3, 0, 1040 - 379, true},
        {"work area narrower than the screen: right edge of the work area",
         RightPanelWork, 1860 - 219 - 10, 300, 1860 - 219, 300, true},
        {"narrow work area, 11 px away stays", RightPanelWork, 1860 - 219 - 11, 300,
         1860 - 219 - 11, 300, false},
        {"left and top snap to 0, not to the work area's edge", LeftPanelWork, 60 + 10,
         30 + 10, 0, 0, true},
        {"work area offset, 11 px from its left stays", LeftPanelWork, 60 + 11, 30 + 11, 71,
         41, false},
    };
    for (const SnapCase& C : Cases) {
        const TSnapResult R = SnapToEdges(C.X, C.Y, 219, 379, C.Work);
        EXPECT_EQ(R.X, C.ExpectX) << C.Name;
        EXPECT_EQ(R.Y, C.ExpectY) << C.Name;
        EXPECT_EQ(R.Docked, C.ExpectDocked) << C.Name;
    }
}

std::vector<int> Range(int From, int To)
{
    std::vector<int> Values;
    for (int V = From; From <= To ? V <= To : V >= To; V += From <= To ? 1 : -1)
        Values.push_back(V);
    return Values;
}

TEST(SlideSteps, LeftEdgeOutAndBack)
{
    // Out: 0, -1, ... -215 (W - 3 steps), leaving a 4-pixel strip.
    const std::vector<int> Out = SlideSteps(true, 0, 219, 1920);
    EXPECT_EQ(Out, Range(0, -215));
    EXPECT_EQ(Out.size(), 216u);
    // Back: -215 ... 0.
    EXPECT_EQ(SlideSteps(false, -215, 219, 1920), Range(-215, 0));
}

TEST(SlideSteps, RightEdgeMeasuredOnTheWholeScreen)
{
    // Docked at the right edge of a work area 60 px narrower than the screen.
    const int Left = 1860 - 219;
    EXPECT_EQ(SlideSteps(true, Left, 219, 1920), Range(Left, 1916));
    // Back to S - W of the whole screen, not to the work area's edge.
    EXPECT_EQ(SlideSteps(false, 1916, 219, 1920), Range(1916, 1920 - 219));
}

TEST(SlideSteps, NothingToDo)
{
    EXPECT_TRUE(SlideSteps(true, 0, 3, 1920).empty()) << "narrower than the strip";
    EXPECT_TRUE(SlideSteps(true, 1917, 219, 1920).empty()) << "already past S - 4";
    EXPECT_TRUE(SlideSteps(false, 500, 219, 1920).empty()) << "fully on screen";
    EXPECT_EQ(SlideSteps(true, 0, 4, 1920), std::vector<int>{0});
}

TEST(SlidOutStrip, IsTheVisibleFourPixels)
{
    EXPECT_EQ(SlidOutStrip(-215, 100, 219, 379, 1920), QRect(0, 100, 4, 379));
    EXPECT_EQ(SlidOutStrip(1916, 100, 219, 379, 1920), QRect(1916, 100, 4, 379));
}

TEST(FullyOnScreenLeft, BringsASlidOutOrOverhangingWindowBackOnly)
{
    // A 219 wide window on a 1920 wide screen.
    EXPECT_EQ(FullyOnScreenLeft(-215, 219, 1920), 0) << "slid out at the left";
    EXPECT_EQ(FullyOnScreenLeft(1916, 219, 1920), 1920 - 219) << "slid out at the right";
    EXPECT_EQ(FullyOnScreenLeft(1800, 219, 1920), 1920 - 219) << "hanging over the right edge";
    EXPECT_EQ(FullyOnScreenLeft(0, 219, 1920), 0);
    EXPECT_EQ(FullyOnScreenLeft(500, 219, 1920), 500) << "fully on screen stays";
    EXPECT_EQ(FullyOnScreenLeft(1920 - 219, 219, 1920), 1920 - 219);
}

TEST(PointerTests, LeaveCountsEdgesAsInsideEnterNeedsStrictSpan)
{
    // Window at 0,100 of 219 x 379.
    EXPECT_FALSE(PointerOutside({219, 200}, 0, 100, 219, 379)) << "right edge is inside";
    EXPECT_TRUE(PointerOutside({220, 200}, 0, 100, 219, 379));
    EXPECT_TRUE(PointerOutside({100, 99}, 0, 100, 219, 379));
    // Slid out to -215: the strip's pixels 0..3 are within the span.
    EXPECT_TRUE(PointerEntered({2, 2000}, -215, 100, 219, 379));
    EXPECT_FALSE(PointerEntered({4, 50}, -215, 100, 219, 379)) << "Left + Width is not inside";
    EXPECT_TRUE(PointerEntered({900, 200}, -215, 100, 219, 379)) << "vertical span suffices";
}

TEST(CloseDecision, Table)
{
    using S = TWindowState;
    using O = TCloseOutcome;
    struct Case {
        S State;
        bool OnlyFromTaskBar, ExitRequested, Ask;
        O Expect;
    };
    const Case Cases[] = {
        {S::wsNormal, true, false, false, O::HideToTray},
        {S::wsNormal, true, false, true, O::HideToTray},
        {S::wsNormal, true, true, false, O::Close},
        {S::wsNormal, true, true, true, O::Ask},
        {S::wsNormal, false, false, false, O::Close},
        {S::wsNormal, false, false, true, O::Ask},
        {S::wsMaximized, true, false, false, O::Close},
        {S::wsMaximized, true, false, true, O::Ask},
        {S::wsMinimized, true, false, false, O::Close},
        {S::wsMinimized, true, false, true, O::Ask},
        {S::wsMinimized, false, true, false, O::Close},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(CloseDecision(C.State, C.OnlyFromTaskBar, C.ExitRequested, C.Ask), C.Expect)
            << int(C.State) << C.OnlyFromTaskBar << C.ExitRequested << C.Ask;
}

TEST(TrayDefault, EveryHidingPathMakesShowTheDefault)
{
    using P = TWindowPath;
    using D = TTrayDefault;
    for (P Path : {P::MinimizeButton, P::TrayHide, P::EscKey, P::BlockedClose, P::MinimizeOnLoad})
        for (D Current : {D::Show1, D::Hide1})
            EXPECT_EQ(TrayDefaultAfter(Path, Current), D::Show1) << int(Path);
    EXPECT_EQ(TrayDefaultAfter(P::TrayShow, D::Show1), D::Hide1);
    EXPECT_EQ(TrayDefaultAfter(P::AlertRestore, D::Show1), D::Show1);
    EXPECT_EQ(TrayDefaultAfter(P::AlertRestore, D::Hide1), D::Hide1);
}

using R = TTrayClickFilter::TReport;

TEST(TrayClickFilter, HostWithDoubleClicksRunsOnTheDoubleClickOnly)
{
    TTrayClickFilter Filter(400);
    // press (trigger), second press reported as a double-click
    EXPECT_FALSE(Filter.Report(R::Trigger, 1000));
    EXPECT_TRUE(Filter.Report(R::DoubleClick, 1150));
    // From now on single clicks, even quick ones, do nothing.
    EXPECT_FALSE(Filter.Report(R::Trigger, 5000));
    EXPECT_FALSE(Filter.Report(R::Trigger, 5100));
    EXPECT_TRUE(Filter.Report(R::DoubleClick, 5150));
}

TEST(TrayClickFilter, HostWithOneActivationPerClick)
{
    TTrayClickFilter Filter(400);
    EXPECT_FALSE(Filter.Report(R::Trigger, 1000)) << "a single click runs nothing";
    EXPECT_FALSE(Filter.Report(R::Trigger, 2000)) << "too late for a double-click";
    EXPECT_TRUE(Filter.Report(R::Trigger, 2300)) << "two clicks within the interval";
    EXPECT_FALSE(Filter.Report(R::Trigger, 2500)) << "a third click starts a new pair";
    EXPECT_TRUE(Filter.Report(R::Trigger, 2600));
    EXPECT_FALSE(Filter.Report(R::Other, 2650));
}

TEST(TrayClickFilter, TriggerTriggerDoubleClickRunsOnce)
{
    TTrayClickFilter Filter(400);
    EXPECT_FALSE(Filter.Report(R::Trigger, 1000));
    EXPECT_TRUE(Filter.Report(R::Trigger, 1100));
    EXPECT_FALSE(Filter.Report(R::DoubleClick, 1110)) << "the same double-click, already run";
    EXPECT_FALSE(Filter.Report(R::Trigger, 3000));
    EXPECT_TRUE(Filter.Report(R::DoubleClick, 3100));
}

TEST(ClockText, TwentyFourHourWithLeadingZeros)
{
    EXPECT_EQ(ClockText(EncodeDateTime(2024, 3, 5, 7, 4, 9)), QStringLiteral("07:04:09"));
    EXPECT_EQ(ClockText(EncodeDateTime(2024, 3, 5, 23, 59, 59)), QStringLiteral("23:59:59"));
    EXPECT_EQ(ClockText(EncodeDateTime(2024, 3, 5, 0, 0, 0)), QStringLiteral("00:00:00"));
    EXPECT_EQ(ClockText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("--:--:--"));
}

}   // namespace
