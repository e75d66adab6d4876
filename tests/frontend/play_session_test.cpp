#include "frontend/play_session.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/widgets.h"
#include "support/test_game.h"

namespace {

// A window with one button, driven through SDL's event queue as a player would.
class PlaySessionTest : public testing::Test {
protected:
    PlaySessionTest() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        auto& scene = game.scene("one");
        const int button = scene.object("Go");
        scene.add(button, "Sprite").set("x", 100.0f).set("y", 100.0f).set("w", 200.0f).set("h", 100.0f);
        scene.add(button, "Button");
        game.start();
        game.component<platform::Button>("Go").onClick().addListener([this] { ++clicks; });
        std::string problem;
        screen = frontend::Screen::open({"session test", false}, problem);
        EXPECT_NE(screen, nullptr) << problem;
        if (screen != nullptr) session = std::make_unique<frontend::PlaySession>(game.engine(), *screen);
    }

    void mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    void clickAt(int x, int y) {
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        mouse(SDL_MOUSEBUTTONUP, x, y);
    }

    testsupport::TestGame game;
    std::unique_ptr<frontend::Screen> screen;
    std::unique_ptr<frontend::PlaySession> session;
    int clicks = 0;
};

TEST_F(PlaySessionTest, AClickInTheWindowReachesTheButtonUnderIt) {
    ASSERT_NE(session, nullptr);
    clickAt(150, 150);
    ASSERT_TRUE(session->step(1.0 / 60));  // the click is queued, then delivered in this frame
    EXPECT_EQ(clicks, 1);
    clickAt(350, 150);
    ASSERT_TRUE(session->step(1.0 / 60));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PlaySessionTest, AWiderWindowLetterboxesTheScreenAndClicksFollowIt) {
    ASSERT_NE(session, nullptr);
    SDL_SetWindowSize(&screen->window(), 2560, 720);
    int width = 0, height = 0;
    SDL_GetWindowSize(&screen->window(), &width, &height);
    if (width != 2560) GTEST_SKIP() << "this video driver does not resize windows";
    clickAt(150, 150);  // in the bar left of the screen
    clickAt(640 + 150, 150);
    ASSERT_TRUE(session->step(1.0 / 60));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PlaySessionTest, EscapeQuitsBeforeAnotherFrameRuns) {
    ASSERT_NE(session, nullptr);
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&event);
    const std::uint64_t before = game.engine().frame();
    EXPECT_FALSE(session->step(1.0 / 60));
    EXPECT_EQ(game.engine().frame(), before);
}

TEST_F(PlaySessionTest, AStalledFrameCountsAsATenthOfASecond) {
    ASSERT_NE(session, nullptr);
    const double before = game.engine().realTime();
    ASSERT_TRUE(session->step(5.0));
    EXPECT_DOUBLE_EQ(game.engine().realTime() - before, frontend::PlaySession::kLongestStep);
}

}  // namespace
