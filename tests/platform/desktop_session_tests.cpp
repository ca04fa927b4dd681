// Which Qt platform the program forces, and the program's directory.
#include "desktop_session.h"
#include "program_dir.h"

#include <gtest/gtest.h>

namespace {

// ForcedPlatform takes the platform the user set, the session type, the Wayland display name and
// the X display name, in that order; an empty result means nothing is forced.
TEST(ForcedPlatform, WaylandSessionsRunOnXWaylandUnlessTheUserChose)
{
    struct Case {
        const char* Name;
        QByteArray Platform, Session, WaylandDisplay, Display, Expect;
    };
    // "xcb" comes out only when the user set no platform, a Wayland display is named, and an X
    // display is there to serve it; the session type alone does not decide it.
    const Case Cases[] = {
        {"Wayland session with XWayland", "", "wayland", "wayland-0", ":0", "xcb"},
        {"only WAYLAND_DISPLAY tells", "", "", "wayland-0", ":0", "xcb"},
        {"the user's choice wins", "wayland", "wayland", "wayland-0", ":0", ""},
        {"offscreen stays offscreen", "offscreen", "wayland", "wayland-0", ":0", ""},
        {"no XWayland: leave it to Qt", "", "wayland", "wayland-0", "", ""},
        {"X11 session", "", "x11", "", ":0", ""},
        {"no session type at all", "", "", "", ":1", ""},
    };
    // C.Name labels whichever case fails in the test output.
    for (const Case& C : Cases)
        EXPECT_EQ(ForcedPlatform(C.Platform, C.Session, C.WaylandDisplay, C.Display), C.Expect)
            << C.Name;
}

TEST(ProgramDirectory, EndsWithASlash)
{
    // Only the trailing slash is checked, not which directory is returned.
    EXPECT_TRUE(ProgramDirectory().endsWith(QLatin1Char('/')));
}

}   // namespace
