// Dragging the window by its body: free moves, snapping to the edges, the
// 10-pixel anchor of a docked drag and the block after a menu.
#include "drag_logic.h"

#include <gtest/gtest.h>

namespace {

constexpr int SW = 1024;   // screen width
constexpr int WH = 738;    // work-area height
// One window size, 219 by 379, serves every case.
constexpr int W = 219, H = 379;

// The window's own edge snapping (11 pixels) applied to every move.
TDragPoint WindowSnap(int L, int T)
{
    // Within 11 px of an edge the window lands on it: a left of SW - W - 5 = 800 gives 800 + 219 =
    // 1019 > 1013, so the left becomes 805.
    if (T < 11) T = 0;
    if (L < 11) L = 0;
    if (L + W > SW - 11) L = SW - W;
    if (T + H > WH - 11) T = WH - H;
    return {L, T};
}

struct TDragFixture : ::testing::Test {
    TDragState S;
    TDragWindow Win{300, 200, W, H};

    // Held defaults to true; pass false to record a pointer position without the button down.
    void Move(int X, int Y, bool Held = true)
    {
        DragStep(S, Win, {X, Y}, Held, SW, WH, WindowSnap);
    }
};

TEST_F(TDragFixture, FreeWindowFollowsThePointer)
{
    // The first move only records the pointer; the second moves the window by the pointer's
    // travel, (5, 7).
    Move(400, 300, false);
    Move(405, 307);
    EXPECT_EQ(Win, (TDragWindow{305, 207, W, H}));
    EXPECT_FALSE(S.Docked);
    EXPECT_EQ(S.LastCursor, (TDragPoint{405, 307}));
}

TEST_F(TDragFixture, WithoutTheButtonOnlyThePointerIsRecorded)
{
    Move(400, 300, false);
    Move(450, 350, false);
    EXPECT_EQ(Win, (TDragWindow{300, 200, W, H}));
    EXPECT_EQ(S.LastCursor, (TDragPoint{450, 350}));
}

TEST_F(TDragFixture, FirstMoveAfterAMenuNeverMovesTheWindow)
{
    Move(400, 300, false);
    S.DragBlocked = true;
    // The blocked move still records the pointer, since the next move shifts the window by only
    // (5, 1) from (420, 320).
    Move(420, 320);
    EXPECT_EQ(Win, (TDragWindow{300, 200, W, H}));
    EXPECT_FALSE(S.DragBlocked);
    Move(425, 321);
    EXPECT_EQ(Win, (TDragWindow{305, 201, W, H}));
}

TEST_F(TDragFixture, NearAnEdgeSnapsToIt)
{
    struct Case { TDragWindow From; TDragWindow Want; };
    const Case Cases[] = {
        {{300, 5, W, H}, {300, 0, W, H}},               // 5 px from the top
        {{5, 200, W, H}, {0, 200, W, H}},               // left
        {{SW - W - 5, 200, W, H}, {SW - W, 200, W, H}}, // right
        {{300, WH - H - 5, W, H}, {300, WH - H, W, H}}, // bottom
        {{5, 5, W, H}, {0, 0, W, H}},                   // corner
    };
    for (const Case& C : Cases) {
        TDragState St;
        // A set anchor must be cleared by any move that ends in a snap.
        St.DockAnchorSet = true;
        TDragWindow Win2 = C.From;
        DragStep(St, Win2, {500, 400}, true, SW, WH, WindowSnap);
        EXPECT_EQ(Win2, C.Want) << C.From.Left << "," << C.From.Top;
        EXPECT_FALSE(St.DockAnchorSet);
    }
}

TEST_F(TDragFixture, DockedWindowLeavesAnEdgeOnlyPastTenPixels)
{
    struct Case { TDragWindow From; TDragPoint Travel; TDragWindow Want; };
    const Case Cases[] = {
        {{300, 0, W, H}, {0, 10}, {300, 0, W, H}},             // top: stays
        {{300, 0, W, H}, {0, 11}, {300, 11, W, H}},            // top: leaves
        {{SW - W, 200, W, H}, {-10, 0}, {SW - W, 200, W, H}},  // right: stays
        {{SW - W, 200, W, H}, {-11, 0}, {SW - W - 11, 200, W, H}},
        {{0, 200, W, H}, {10, 0}, {0, 200, W, H}},             // left
        {{0, 200, W, H}, {11, 0}, {11, 200, W, H}},
        {{300, WH - H, W, H}, {0, -10}, {300, WH - H, W, H}},  // bottom
        {{300, WH - H, W, H}, {0, -11}, {300, WH - H - 11, W, H}},
    };
    for (const Case& C : Cases) {
        TDragState St;
        St.LastCursor = {500, 400};
        TDragWindow Win2 = C.From;
        // A move with no travel only takes the anchor and leaves the window where it is.
        DragStep(St, Win2, {500, 400}, true, SW, WH, WindowSnap);   // takes the anchor
        ASSERT_TRUE(St.DockAnchorSet);
        EXPECT_EQ(St.DockAnchor, (TDragPoint{500, 400}));
        // Up to 10 px from the anchor the window stays on its edge; at 11 px it leaves and moves
        // the full 11 px.
        DragStep(St, Win2, {500 + C.Travel.X, 400 + C.Travel.Y}, true, SW, WH, WindowSnap);
        EXPECT_EQ(Win2, C.Want) << C.From.Left << "," << C.From.Top << " by " << C.Travel.X
                                << "," << C.Travel.Y;
    }
}

TEST_F(TDragFixture, DockedWindowSlidesAlongItsEdge)
{
    Win = {0, 200, W, H};
    Move(500, 400, false);
    Move(500, 400);
    // On the left edge the 2 px sideways travel is under ten, so the window stays at left 0 while
    // it follows the 30 px downward travel.
    Move(502, 430);   // 2 px from the anchor: slides down by the pointer's travel
    EXPECT_EQ(Win, (TDragWindow{0, 230, W, H}));
    EXPECT_TRUE(S.Docked);
    Win = {300, 0, W, H};
    // The anchor is cleared by hand so that the second drag takes a fresh one.
    S.DockAnchorSet = false;
    Move(500, 400, false);
    Move(500, 400);
    // At the top, the window follows the 40 px sideways travel, and the 5 px downward travel is
    // too short to leave the edge.
    Move(540, 405);
    EXPECT_EQ(Win, (TDragWindow{340, 0, W, H}));
    EXPECT_FALSE(S.Docked);
}

TEST_F(TDragFixture, ReleaseTakesANewAnchorNextTime)
{
    Win = {300, 0, W, H};
    Move(500, 400, false);
    Move(500, 400);
    DragRelease(S);
    EXPECT_FALSE(S.DockAnchorSet);
    Move(500, 409);   // new anchor here
    // Had the release kept the old anchor at y 400, y 418 would be 18 px away and the window would
    // leave the top.
    Move(500, 418);   // 9 px from it: stays
    EXPECT_EQ(Win.Top, 0);
}

}  // namespace
