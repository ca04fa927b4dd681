// The main window's rules as plain functions: edge snapping, the auto-hide
// slide, the outer size under the window manager's frame, the close decision,
// the tray's default item and the clock text.
#include "clock_bar.h"
#include "close_rules.h"
#include "docking.h"
#include "frame_fit.h"
#include "tray_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {

// One snap attempt. Work is the screen's work area, X and Y the proposed top-left corner, and the
// Expect fields the corrected corner and whether the window counts as docked.
struct SnapCase {
    const char* Name;
    QRect Work;
    int X, Y;
    int ExpectX, ExpectY;
    bool ExpectDocked;
};

// A 219 x 379 window; work areas of a 1920 x 1080 screen.
const QRect FullWork(0, 0, 1920, 1040);               // panel at the bottom
// The right edge is at 1860, so a right snap targets 1860 - 219 = 1641, not 1701.
const QRect RightPanelWork(0, 0, 1860, 1080);         // panel at the right
// Offset work area. Distances are measured from 60 and 30, but the cases below expect left and top
// snaps to land on 0.
const QRect LeftPanelWork(60, 30, 1860, 1050);        // panels at the left and top

TEST(SnapToEdges, SnapsWithinElevenPixelsOfEachEdge)
{
    // A distance of 10 px or less snaps and 11 stays. Docked is set only by a left or right snap,
    // so top and bottom snaps report false. Negative X counts as within reach, so -50 comes back
    // to 0. Right and bottom distances use the work area's right and bottom edges.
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
        // Every case uses the 219 x 379 window that the expected numbers are built on.
        const TSnapResult R = SnapToEdges(C.X, C.Y, 219, 379, C.Work);
        EXPECT_EQ(R.X, C.ExpectX) << C.Name;
        EXPECT_EQ(R.Y, C.ExpectY) << C.Name;
        EXPECT_EQ(R.Docked, C.ExpectDocked) << C.Name;
    }
}

// An inclusive run that steps +1 or -1 toward To. For example, Range(0, -3) is 0, -1, -2, -3, and
// Range(5, 5) is just 5.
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
    // Moves one pixel per step from 0 to -(219 - 4) = -215. The start position counts too, which
    // gives 216 values.
    EXPECT_EQ(Out, Range(0, -215));
    EXPECT_EQ(Out.size(), 216u);
    // Back: -215 ... 0.
    EXPECT_EQ(SlideSteps(false, -215, 219, 1920), Range(-215, 0));
}

TEST(SlideSteps, RightEdgeMeasuredOnTheWholeScreen)
{
    // Docked at the right edge of a work area 60 px narrower than the screen.
    const int Left = 1860 - 219;
    // Left is 1641, and the slide runs up to 1920 - 4 = 1916. The target uses the full screen
    // width, so it passes the 60 px panel.
    EXPECT_EQ(SlideSteps(true, Left, 219, 1920), Range(Left, 1916));
    // Back to S - W of the whole screen, not to the work area's edge.
    EXPECT_EQ(SlideSteps(false, 1916, 219, 1920), Range(1916, 1920 - 219));
}

TEST(SlideSteps, NothingToDo)
{
    // When W is below 4 there is no room to leave the strip, so there are no steps. When W is
    // exactly 4, the target -(4 - 4) = 0 equals the start, so the only value is the start.
    EXPECT_TRUE(SlideSteps(true, 0, 3, 1920).empty()) << "narrower than the strip";
    EXPECT_TRUE(SlideSteps(true, 1917, 219, 1920).empty()) << "already past S - 4";
    EXPECT_TRUE(SlideSteps(false, 500, 219, 1920).empty()) << "fully on screen";
    EXPECT_EQ(SlideSteps(true, 0, 4, 1920), std::vector<int>{0});
}

TEST(SlidOutStrip, IsTheVisibleFourPixels)
{
    // At the left the strip is x 0..3. At the right it begins at S - 4 = 1916. Either way it has
    // the window's full height.
    EXPECT_EQ(SlidOutStrip(-215, 100, 219, 379, 1920), QRect(0, 100, 4, 379));
    EXPECT_EQ(SlidOutStrip(1916, 100, 219, 379, 1920), QRect(1916, 100, 4, 379));
}

// Clamps the left edge into the range 0 .. S - W. A window already inside that range keeps its
// position.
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

// For leaving, the edge at Left + Width still counts as inside, so x 219 is in and 220 is out. For
// entering, the point must be strictly inside the horizontal span or inside the vertical span.
// Either one suffices: x 2 with y 2000 enters. Slid out to -215, x 4 is the first pixel outside.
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
    // HideToTray comes only from a normal window with OnlyFromTaskBar set and no exit request,
    // whatever Ask says. Every other row closes, or asks first when Ask is set. Maximized and
    // minimized windows never hide.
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

// Each hiding path leaves Show as the tray default. Showing from the tray switches the default to
// Hide. Restoring from an alert keeps whichever default was current.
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

// A run of tray reports and what each should do.
struct TrayStep {
    // The report's time in milliseconds. Only differences between steps matter.
    TTrayReport Report;
    std::int64_t AtMs;
    TTrayAction Expect;
};

// One host kind and a run of reports. The run is fed to a single filter, so earlier steps shape
// later ones.
struct TrayCase {
    const char* Name;
    TTrayHost Host;
    std::vector<TrayStep> Steps;
};

TEST(TrayClickFilter, WhatEachReportDoesOnEachKindOfTray)
{
    using R = TTrayReport;
    using A = TTrayAction;
    // On a StatusNotifier host, a Trigger runs the default item unless the last click that ran it
    // was at most 400 ms earlier. A suppressed click closes the pair: 1200 runs after 1000 and
    // 1100. A later time below the earlier one does not pair. On XEmbed, only DoubleClick acts,
    // and the menu opens without help from the filter.
    const TrayCase Cases[] = {
        // XEmbed: a double-click arrives as press, press, double-click.
        {"XEmbed: a single click does nothing",
         TTrayHost::XEmbed,
         {{R::Trigger, 1000, A::None}, {R::Trigger, 3000, A::None}}},
        {"XEmbed: a double-click runs the default item once",
         TTrayHost::XEmbed,
         {{R::Trigger, 1000, A::None}, {R::Trigger, 1150, A::None},
          {R::DoubleClick, 1150, A::RunDefault}}},
        {"XEmbed: every double-click runs it, however close",
         TTrayHost::XEmbed,
         {{R::DoubleClick, 1000, A::RunDefault}, {R::DoubleClick, 1200, A::RunDefault}}},
        {"XEmbed: the icon opens its menu itself",
         TTrayHost::XEmbed,
         {{R::Context, 1000, A::None}, {R::Other, 1100, A::None}}},
        {"StatusNotifier: each click runs the default item",
         TTrayHost::StatusNotifier,
         {{R::Trigger, 1000, A::RunDefault}, {R::Trigger, 2000, A::RunDefault},
          {R::Trigger, 5000, A::RunDefault}}},
        {"StatusNotifier: the second click of a double-click does not undo the first",
         TTrayHost::StatusNotifier,
         {{R::Trigger, 1000, A::RunDefault}, {R::Trigger, 1150, A::None},
          {R::Trigger, 3000, A::RunDefault}}},
        {"StatusNotifier: the interval's end still belongs to the pair, past it is a click",
         TTrayHost::StatusNotifier,
         {{R::Trigger, 1000, A::RunDefault}, {R::Trigger, 1400, A::None},
          {R::Trigger, 2000, A::RunDefault}, {R::Trigger, 2401, A::RunDefault}}},
        {"StatusNotifier: a third quick click starts anew",
         TTrayHost::StatusNotifier,
         {{R::Trigger, 1000, A::RunDefault}, {R::Trigger, 1100, A::None},
          {R::Trigger, 1200, A::RunDefault}}},
        {"StatusNotifier: a reported double-click after its click counts with it",
         TTrayHost::StatusNotifier,
         {{R::Trigger, 1000, A::RunDefault}, {R::DoubleClick, 1100, A::None},
          {R::DoubleClick, 4000, A::RunDefault}}},
        {"StatusNotifier: a clock that went back does not swallow a click",
         TTrayHost::StatusNotifier,
         {{R::Trigger, 5000, A::RunDefault}, {R::Trigger, 1000, A::RunDefault}}},
        {"StatusNotifier: the host asks for the menu",
         TTrayHost::StatusNotifier,
         {{R::Context, 1000, A::OpenMenu}, {R::Other, 1100, A::None}}},
    };
    for (const TrayCase& C : Cases) {
        // A fresh filter per case with a 400 ms double-click interval, so no case sees another's
        // last click.
        TTrayClickFilter Filter(400);
        for (size_t i = 0; i < C.Steps.size(); ++i)
            EXPECT_EQ(Filter.Report(C.Host, C.Steps[i].Report, C.Steps[i].AtMs), C.Steps[i].Expect)
                << C.Name << ", report " << i + 1;
    }
}

TEST(RefitOuterSize, KeepsTheOuterSizeAsTheFrameBecomesKnownOrChanges)
{
    struct Case {
        const char* Name;
        TOuterFit Fit;
        QSize Client;
        std::optional<QMargins> Reported;
        QSize ExpectClient;
        QSize ExpectFrame;
        bool ExpectResize;
    };
    // Design is the 219 x 379 outer size with no frame known. Framed is the result of a 1,20,1,1
    // report: the frame is 2 x 21, so the client is 217 x 358 and the outer size stays 219 x 379.
    const TOuterFit Design{{219, 379}, {0, 0}};
    const TOuterFit Framed{{217, 358}, {2, 21}};
    // The frame is the summed margins, so 0,21,2,0 equals 2 x 21 and no resize follows. With
    // 4,24,4,4 the frame is 8 x 28 and the client is 219 - 8 by 379 - 28, which is 211 x 351. A
    // withdrawn report keeps the last frame. A client that differs from the fit's client is left
    // as it is. A frame of 400 x 400 would make the client negative, so the client is held at 1 x
    // 1.
    const Case Cases[] = {
        {"no report yet", Design, {219, 379}, std::nullopt, {219, 379}, {0, 0}, false},
        {"first report", Design, {219, 379}, QMargins(1, 20, 1, 1), {217, 358}, {2, 21}, true},
        {"the same frame again", Framed, {217, 358}, QMargins(1, 20, 1, 1), {217, 358}, {2, 21},
         false},
        {"a frame of the same size counts as the same", Framed, {217, 358},
         QMargins(0, 21, 2, 0), {217, 358}, {2, 21}, false},
        {"another frame", Framed, {217, 358}, QMargins(4, 24, 4, 4), {211, 351}, {8, 28}, true},
        {"no decorations any more", Framed, {217, 358}, QMargins(), {219, 379}, {0, 0}, true},
        {"the report withdrawn", Framed, {217, 358}, std::nullopt, {217, 358}, {2, 21}, false},
        {"resized by the user: the client stays", Framed, {300, 400}, QMargins(4, 24, 4, 4),
         {300, 400}, {8, 28}, false},
        {"a frame larger than the window leaves a client of a pixel", Design, {219, 379},
         QMargins(200, 400, 200, 0), {1, 1}, {400, 400}, true},
    };
    for (const Case& C : Cases) {
        // Returns the new fit and whether the window must be resized to it. The caller keeps the
        // returned fit for the next report.
        const TRefit R = RefitOuterSize(C.Fit, C.Client, C.Reported);
        EXPECT_EQ(R.Fit.Client, C.ExpectClient) << C.Name;
        EXPECT_EQ(R.Fit.Frame, C.ExpectFrame) << C.Name;
        EXPECT_EQ(R.Resize, C.ExpectResize) << C.Name;
    }
}

TEST(ClockText, TwentyFourHourWithLeadingZeros)
{
    EXPECT_EQ(ClockText(EncodeDateTime(2024, 3, 5, 7, 4, 9)), QStringLiteral("07:04:09"));
    EXPECT_EQ(ClockText(EncodeDateTime(2024, 3, 5, 23, 59, 59)), QStringLiteral("23:59:59"));
    EXPECT_EQ(ClockText(EncodeDateTime(2024, 3, 5, 0, 0, 0)), QStringLiteral("00:00:00"));
    // A NaN time has no clock reading, so the text is the dash placeholder of the same width.
    EXPECT_EQ(ClockText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("--:--:--"));
}

}   // namespace
