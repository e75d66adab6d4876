/*
 * Checks the full screen toggle and the hand cursor on a real SDL window, by asking SDL for its
 * state after each call.
 */
#include "frontend/window_controls.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "frontend/screen.h"

namespace {

TEST(WindowControls, FullScreenTogglesOnAndOff) {
    // The last argument keeps a driver that is already set. This must come before the window
    // opens, as SDL reads the variable when video starts.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string problem;
    auto screen = frontend::Screen::open({"full screen test", false}, problem);
    ASSERT_NE(screen, nullptr) << problem;
    // The window starts out windowed, so the first toggle turns full screen on and the second off.
    for (const bool full : {true, false}) {
        frontend::toggleFullScreen(screen->window());
        EXPECT_EQ((SDL_GetWindowFlags(&screen->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0, full);
    }
}

TEST(WindowControls, TheHandShowsOverWidgetsAndTheArrowElsewhere) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string problem;
    auto screen = frontend::Screen::open({"cursor test", false}, problem);
    ASSERT_NE(screen, nullptr) << problem;
    frontend::Cursors cursors;
    // Taken before the first change, to tell later whether the driver swapped cursors at all.
    SDL_Cursor* before = SDL_GetCursor();
    cursors.showHand(true);
    EXPECT_TRUE(cursors.handShown());
    SDL_Cursor* hand = SDL_GetCursor();
    cursors.showHand(false);
    EXPECT_FALSE(cursors.handShown());
    // A video driver without system cursors keeps the one it has.
    if (hand == before) GTEST_SKIP() << "this video driver has no system cursors";
    EXPECT_NE(SDL_GetCursor(), hand);
}

}  // namespace
