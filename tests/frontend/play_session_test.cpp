#include "frontend/play_session.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/keys.h"
#include "frontend/window_icon.h"
#include "platform/widgets.h"
#include "support/test_game.h"

namespace {

engine::KeySet keySet(std::initializer_list<engine::Key> keys) {
    engine::KeySet set;
    for (engine::Key key : keys) set.add(key);
    return set;
}

// A garage-like screen, driven through SDL's event queue as a player would: a row
// of two step buttons side by side that Left and Right step, a start button under
// them that the 2 key presses, and a slider under that.
class PlaySessionTest : public testing::Test {
protected:
    PlaySessionTest() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        auto& scene = game.scene("one");
        const int row = scene.object("Row");
        scene.add(button(scene, "Less", 100, 100, row), "Button").set("focusKeys", keySet({engine::Key::Left}));
        scene.add(button(scene, "More", 400, 100, row), "Button").set("focusKeys", keySet({engine::Key::Right}));
        scene.add(button(scene, "Start", 100, 300), "Button").set("keys", keySet({engine::Key::D2}));
        const int volume = scene.object("Volume");
        scene.add(volume, "Sprite").set("x", 100.0f).set("y", 500.0f).set("w", 400.0f).set("h", 40.0f);
        scene.add(volume, "Slider").set("value", 0.5f);
        game.start();
        for (const char* name : {"Less", "More", "Start"})
            game.component<platform::Button>(name).onClick().addListener([this, name] { clicks.push_back(name); });
        std::string problem;
        screen = frontend::Screen::open({"session test", false}, problem);
        EXPECT_NE(screen, nullptr) << problem;
        if (screen != nullptr) session = std::make_unique<frontend::PlaySession>(game.engine(), *screen);
    }

    // An object with a sprite to press, for a Button.
    static int button(testsupport::SceneBuilder& scene, const char* name, float x, float y, int parent = -1) {
        const int object = scene.object(name, parent);
        scene.add(object, "Sprite").set("x", x).set("y", y).set("w", 200.0f).set("h", 100.0f);
        return object;
    }

    // The event is zeroed first, so fields not set here have a known value. x and y are window
    // coordinates, which match the scene's own only while the window has the screen's size.
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    static void clickAt(int x, int y) {
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        mouse(SDL_MOUSEBUTTONUP, x, y);
    }
    // Sends the press without a release, so a test sees what the press alone does.
    static void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }
    static void controller(Uint8 button) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERBUTTONDOWN;
        event.cbutton.button = button;
        SDL_PushEvent(&event);
    }
    static void windowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        SDL_PushEvent(&event);
    }
    bool step() { return session->step(1.0 / 60); }

    testsupport::TestGame game;
    std::unique_ptr<frontend::Screen> screen;
    // Declared after the game and the screen because it works on both: members are destroyed in
    // reverse order, so the session goes first.
    std::unique_ptr<frontend::PlaySession> session;
    std::vector<std::string> clicks;
};

TEST_F(PlaySessionTest, AClickInTheWindowReachesTheButtonUnderIt) {
    ASSERT_NE(session, nullptr);
    clickAt(150, 150);
    ASSERT_TRUE(step());  // the click is queued, then delivered in this frame
    EXPECT_EQ(clicks, std::vector<std::string>{"Less"});
    clickAt(350, 150);
    ASSERT_TRUE(step());
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(PlaySessionTest, AFingerOnTheScreenPressesLikeTheMouse) {
    ASSERT_NE(session, nullptr);
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.x = 450.0f / 1280;
        event.tfinger.y = 150.0f / 720;
        SDL_PushEvent(&event);
    }
    ASSERT_TRUE(step());
    EXPECT_EQ(clicks, std::vector<std::string>{"More"});
}

// A window taller than the screen's shape shows the screen with bars above and
// below: a finger, which the window system gives in parts of the window, lands on
// what is drawn under it, as a finger on a phone's letterboxed page does.
TEST_F(PlaySessionTest, AFingerInALetterboxedWindowPressesWhatIsDrawnUnderIt) {
    ASSERT_NE(session, nullptr);
    SDL_SetWindowSize(&screen->window(), 1280, 900);
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    ASSERT_TRUE(step());  // drawn once at the new size
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(&screen->window()), &width, &height);
    ASSERT_EQ(height, 900) << "the window did not grow";
    const float bar = (900 - 720) / 2.0f;
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.x = 450.0f / 1280;  // "More", 300 px right of "Less"
        event.tfinger.y = (bar + 110) / 900;
        SDL_PushEvent(&event);
    }
    ASSERT_TRUE(step());
    EXPECT_EQ(clicks, std::vector<std::string>{"More"});
}

// The race needs pedals held at once: thumb A on one button, thumb B on the
// other, A lifts, then B: both presses count.
TEST_F(PlaySessionTest, TwoFingersPressTwoButtonsAtOnce) {
    ASSERT_NE(session, nullptr);
    const auto touch = [](Uint32 type, SDL_FingerID finger, float x) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x / 1280;
        event.tfinger.y = 150.0f / 720;
        SDL_PushEvent(&event);
    };
    touch(SDL_FINGERDOWN, 7, 150);
    touch(SDL_FINGERDOWN, 8, 450);
    touch(SDL_FINGERMOTION, 8, 460);
    touch(SDL_FINGERUP, 7, 150);
    touch(SDL_FINGERUP, 8, 460);
    ASSERT_TRUE(step());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Less", "More"}));
}

TEST_F(PlaySessionTest, AWiderWindowLetterboxesTheScreenAndClicksFollowIt) {
    ASSERT_NE(session, nullptr);
    SDL_SetWindowSize(&screen->window(), 2560, 720);
    int width = 0, height = 0;
    SDL_GetWindowSize(&screen->window(), &width, &height);
    // Some drivers ignore the new size. Without the wide window there are no bars, and the first
    // click would land on Row1Down.
    if (width != 2560) GTEST_SKIP() << "this video driver does not resize windows";
    clickAt(150, 150);  // in the bar left of the screen
    // A 1280 wide picture in a 2560 wide window leaves (2560 - 1280) / 2 = 640 on either side, so
    // this is x = 150 on the screen and hits Row1Down.
    clickAt(640 + 150, 150);
    ASSERT_TRUE(step());
    EXPECT_EQ(clicks.size(), 1u);
}

// Keys and a controller drive the focus ring; each press is the engine's own click.
struct KeysCase {
    const char* name;
    std::vector<SDL_Keycode> keys;  // KMOD_SHIFT on SDLK_TAB when the name says "back"
    std::vector<std::string> clicked;
};

class KeysTest : public PlaySessionTest, public testing::WithParamInterface<KeysCase> {};

TEST_P(KeysTest, PressTheButtonsAPlayerMeans) {
    ASSERT_NE(session, nullptr);
    const bool shiftTab = std::string(GetParam().name).find("back") != std::string::npos;
    // A frame runs after each key, so a click is checked against the focus left by the keys before
    // it.
    for (SDL_Keycode sym : GetParam().keys) {
        key(sym, sym == SDLK_TAB && shiftTab ? KMOD_SHIFT : KMOD_NONE);
        ASSERT_TRUE(step());
    }
    EXPECT_EQ(clicks, GetParam().clicked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeysTest,
    testing::Values(KeysCase{"nothing_focused_enter_does_nothing", {SDLK_RETURN}, {}},
                    KeysCase{"tab_then_enter", {SDLK_TAB, SDLK_RETURN}, {"Less"}},
                    KeysCase{"tab_tab_space", {SDLK_TAB, SDLK_TAB, SDLK_SPACE}, {"More"}},
                    KeysCase{"tab_back_wraps_to_the_last_button", {SDLK_TAB, SDLK_TAB, SDLK_RETURN}, {"Start"}},
                    KeysCase{"arrow_down_from_a_row", {SDLK_TAB, SDLK_DOWN, SDLK_RETURN}, {"Start"}},
                    KeysCase{"arrow_up_returns", {SDLK_TAB, SDLK_DOWN, SDLK_UP, SDLK_KP_ENTER}, {"Less"}},
                    KeysCase{"left_right_step_the_focused_row",
                             {SDLK_TAB, SDLK_RIGHT, SDLK_RIGHT, SDLK_LEFT},
                             {"More", "More", "Less"}},
                    KeysCase{"a_digit_starts_its_level", {SDLK_2, SDLK_3}, {"Start"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PlaySessionTest, LeftAndRightMoveAFocusedSliderByATenth) {
    ASSERT_NE(session, nullptr);
    key(SDLK_TAB, KMOD_SHIFT);  // backwards from nothing: the last widget, the slider
    key(SDLK_RIGHT);
    ASSERT_TRUE(step());
    EXPECT_FLOAT_EQ(game.component<platform::Slider>("Volume").value(), 0.6f);
    // From 0.6, two presses to the left give 0.4. The check allows a small error because tenths
    // are not exact in floating point and the rounding adds up.
    for (int press = 0; press < 2; ++press) {
        key(SDLK_LEFT);
        ASSERT_TRUE(step());
    }
    EXPECT_NEAR(game.component<platform::Slider>("Volume").value(), 0.4f, 1e-6);
}

TEST_F(PlaySessionTest, AControllerMovesTheFocusAndPresses) {
    ASSERT_NE(session, nullptr);
    controller(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // from nothing: the first widget
    controller(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    controller(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(step());
    ASSERT_TRUE(step());
    // Right on a row steps the row; A then presses the focused row button itself.
    EXPECT_EQ(clicks, (std::vector<std::string>{"More", "Less"}));
}

// Without a menu button to press, the back button asks; only a Quit ends the game.
TEST_F(PlaySessionTest, BackInTheGarageAsksBeforeQuitting) {
    ASSERT_NE(session, nullptr);
    // Opens and closes the question twice, once with Enter on Stay and once with a second B. Both
    // times step must return true, since staying keeps the game running.
    key(SDLK_ESCAPE);
    ASSERT_TRUE(step());
    key(SDLK_RETURN);  // Stay is focused first
    ASSERT_TRUE(step());
    controller(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(step());
    controller(SDL_CONTROLLER_BUTTON_B);  // B again: stay
    ASSERT_TRUE(step());
    // All three keys are handled in one step: Escape opens the question, Tab moves from Stay to
    // Quit and Enter chooses it. The empty click list at the end shows that none of these presses
    // leaked through to the garage's buttons.
    key(SDLK_ESCAPE);
    key(SDLK_TAB);
    key(SDLK_RETURN);
    const std::uint64_t before = game.engine().frame();
    EXPECT_FALSE(step());
    EXPECT_EQ(game.engine().frame(), before) << "no frame runs after the player quit";
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PlaySessionTest, TheCloseButtonAndSignalsQuitBeforeAnotherFrameRuns) {
    ASSERT_NE(session, nullptr);
    SDL_Event event{};
    event.type = SDL_QUIT;  // what SDL makes of the close button, Ctrl-C and SIGTERM
    SDL_PushEvent(&event);
    const std::uint64_t before = game.engine().frame();
    EXPECT_FALSE(step());
    EXPECT_EQ(game.engine().frame(), before);
}

TEST_F(PlaySessionTest, OutOfSightNoFrameRunsAndTheGameGoesOnWhenItIsBack) {
    ASSERT_NE(session, nullptr);
    // Goes through both ways of leaving, each undone by its matching event. The times are compared
    // exactly, because a skipped frame adds nothing at all to either clock.
    for (Uint8 away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        ASSERT_TRUE(step());
        const double gameTime = game.engine().gameTime();
        const double realTime = game.engine().realTime();
        windowEvent(away);
        ASSERT_TRUE(step());
        EXPECT_TRUE(session->outOfSight());
        ASSERT_TRUE(step());
        EXPECT_EQ(game.engine().gameTime(), gameTime);
        EXPECT_EQ(game.engine().realTime(), realTime) << "the ad's countdown counts real time";
        windowEvent(away == SDL_WINDOWEVENT_MINIMIZED ? SDL_WINDOWEVENT_RESTORED : SDL_WINDOWEVENT_FOCUS_GAINED);
        ASSERT_TRUE(step());
        EXPECT_FALSE(session->outOfSight());
        ASSERT_TRUE(step());
        EXPECT_GT(game.engine().gameTime(), gameTime);
    }
}

// A window that lost the focus says the game is paused, and the notice goes with the focus back.
TEST_F(PlaySessionTest, LosingTheFocusShowsThePausedNotice) {
    ASSERT_NE(session, nullptr);
    const auto middle = [&] {
        const frontend::RgbaImage image = screen->capture();
        const std::size_t at =
            (std::size_t(image.height / 2) * std::size_t(image.width) + std::size_t(image.width / 2)) * 4;
        return image.pixels.empty()
                   ? std::vector<std::uint8_t>{}
                   : std::vector<std::uint8_t>(image.pixels.begin() + long(at), image.pixels.begin() + long(at) + 3);
    };
    ASSERT_TRUE(step());
    const std::vector<std::uint8_t> playing = middle();
    ASSERT_FALSE(playing.empty()) << "this video driver keeps no picture";
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(step());
    EXPECT_NE(middle(), playing) << "nothing says the game is paused";
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(step());
    EXPECT_EQ(middle(), playing);
}

TEST_F(PlaySessionTest, WhileMinimisedTheSessionWaitsForAnEvent) {
    ASSERT_NE(session, nullptr);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(step());
    ASSERT_TRUE(session->outOfSight());
    // Queued before the call on purpose: wait blocks until there is an event, so with an empty
    // queue the test would hang. The next check shows that wait handles the event itself, without
    // a step.
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(session->wait());  // returns at once: an event is there
    EXPECT_FALSE(session->outOfSight());
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    // Queued behind the quit, so step must still report the end of the game although the window is
    // also being minimised.
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_FALSE(step());
}

TEST_F(PlaySessionTest, AStalledFrameCountsAsATenthOfASecond) {
    ASSERT_NE(session, nullptr);
    const double before = game.engine().realTime();
    // Five seconds are reported, but the clock may advance only by kLongestStep, so a long stall
    // does not make the game leap ahead.
    ASSERT_TRUE(session->step(5.0));
    EXPECT_DOUBLE_EQ(game.engine().realTime() - before, frontend::PlaySession::kLongestStep);
}

TEST_F(PlaySessionTest, F1ShowsTheControlsOverTheGameAndTheirPanelTakesTheNextPress) {
    ASSERT_NE(session, nullptr);
    // Draws a first frame so there is a picture to compare with. The last check wants identical
    // pixels, which works because nothing in this scene moves by itself.
    ASSERT_TRUE(step());
    const frontend::RgbaImage before = screen->capture();
    key(SDLK_F1);
    ASSERT_TRUE(step());
    const frontend::RgbaImage help = screen->capture();
    ASSERT_EQ(before.pixels.size(), help.pixels.size());
    EXPECT_NE(before.pixels, help.pixels);
    // This point lies on Row1Down, so the empty click list proves that the panel took the press.
    clickAt(150, 150);  // closes the panel, presses nothing
    ASSERT_TRUE(step());
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(screen->capture().pixels, before.pixels);
}

TEST_F(PlaySessionTest, F11TogglesFullScreenAndF12SavesAScreenshotInThePicturesFolder) {
    ASSERT_NE(session, nullptr);
    // This process's own: other builds' test runs may share the temp folder.
    const std::filesystem::path home =
        std::filesystem::path(testing::TempDir()) / ("screenshot_home_" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    // Both variables are replaced, because an inherited XDG_CONFIG_HOME could lead to the real
    // user's folder settings. The scratch home has no user-dirs.dirs, so the picture goes to its
    // Pictures folder, which saving has to create.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    for (const bool full : {true, false}) {
        key(SDLK_F11);
        ASSERT_TRUE(step());
        EXPECT_EQ((SDL_GetWindowFlags(&screen->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0, full);
    }
    key(SDLK_F12);
    ASSERT_TRUE(step());
    std::vector<std::filesystem::path> saved;
    for (const auto& entry : std::filesystem::directory_iterator(home / "Pictures")) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".png");
    EXPECT_GT(std::filesystem::file_size(saved[0]), 100u);
}

// What the desktop shows of the game's window before a frame is drawn.
TEST(GameWindow, IsTitledAsTheProgramSaysWithItsIconAMinimumSizeHighDpiDrawingAndVsync) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string problem;
    auto screen = frontend::Screen::open({"A Game"}, problem);
    ASSERT_NE(screen, nullptr) << problem;
    SDL_Window& window = screen->window();
    EXPECT_STREQ(SDL_GetWindowTitle(&window), "A Game");
    int width = 0, height = 0;
    SDL_GetWindowMinimumSize(&window, &width, &height);
    EXPECT_EQ(width, frontend::kMinimumWindowWidth);
    EXPECT_EQ(height, frontend::kMinimumWindowHeight);
    EXPECT_NE(SDL_GetWindowFlags(&window) & SDL_WINDOW_ALLOW_HIGHDPI, 0u);
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(&window), &info), 0) << SDL_GetError();
    EXPECT_NE(info.flags & SDL_RENDERER_PRESENTVSYNC, 0u) << info.name << " draws without vsync";
    const std::span<const unsigned char> bmp = frontend::windowIconBmp();
    SDL_Surface* icon = SDL_LoadBMP_RW(SDL_RWFromConstMem(bmp.data(), static_cast<int>(bmp.size())), 1);
    ASSERT_NE(icon, nullptr) << SDL_GetError();
    EXPECT_EQ(icon->w, 128);
    SDL_FreeSurface(icon);
}

TEST_F(PlaySessionTest, TheFirstClickIntoAnUnfocusedWindowCounts) {
    ASSERT_NE(session, nullptr);
    // Without this hint SDL uses up the click that brings a window to the front. The default
    // passed is false, so a hint that was not set fails the test.
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
}

// Where content binds the back button, it presses the live one of the buttons bound.
TEST(PlaySessionBack, BackPressesTheLiveButtonBoundToIt) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    testsupport::TestGame game;
    auto& level = game.scene("level");
    for (auto [name, active] : {std::pair{"Menu", false}, std::pair{"MenuWithAd", true}}) {
        const int object = level.object(name, -1, active);
        level.add(object, "Sprite").set("w", 100.0f).set("h", 50.0f);
        level.add(object, "Button").set("keys", keySet({engine::Key::Back}));
    }
    game.start();
    std::vector<std::string> clicks;
    for (const char* name : {"Menu", "MenuWithAd"})
        game.component<platform::Button>(name).onClick().addListener([&clicks, name] { clicks.push_back(name); });
    std::string problem;
    auto screen = frontend::Screen::open({"back test", false}, problem);
    ASSERT_NE(screen, nullptr) << problem;
    frontend::PlaySession session(game.engine(), *screen);
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&event);
    ASSERT_TRUE(session.step(1.0 / 60));
    EXPECT_EQ(clicks, std::vector<std::string>{"MenuWithAd"});
}

// A pedal shows its key while the player plays by keys or the mouse, and only its
// own face once a finger has pressed: the touch player needs no key to read.
TEST(PlaySessionPedals, ShowTheirKeyUntilAFingerPressesAndAgainOnceAKeyIs) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    testsupport::TestGame game;
    auto& level = game.scene("level");
    const int pedal = level.object("Gas");
    level.add(pedal, "Sprite")
        .set("x", 500.0f)
        .set("y", 300.0f)
        .set("w", 170.0f)
        .set("h", 190.0f)
        .set("color", platform::Color{0.1f, 0.2f, 0.5f, 1});
    level.add(pedal, "Pedal")
        .set("player", std::int32_t{1})
        .set("pedal", std::string("gas"))
        .set("key", std::string("W"));
    game.start();
    std::string problem;
    auto screen = frontend::Screen::open({"pedal test", false}, problem);
    ASSERT_NE(screen, nullptr) << problem;
    frontend::PlaySession session(game.engine(), *screen);
    // The share of light pixels where the key's cap sits, in the pedal's lower part.
    const auto capShown = [&] {
        const frontend::RgbaImage image = screen->capture();
        int light = 0, all = 0;
        for (int y = 430; y < 470; ++y)
            for (int x = 565; x < 605; ++x, ++all)
                light += image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4] > 200;
        return double(light) / all;
    };
    const auto press = [&](Uint32 type) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.x = event.tfinger.y = 0.05f;  // a finger, or a key: somewhere away from the pedal
        if (type == SDL_KEYDOWN) event.key.keysym.sym = SDLK_F2;
        SDL_PushEvent(&event);
        ASSERT_TRUE(session.step(1.0 / 60));
    };
    ASSERT_TRUE(session.step(1.0 / 60));
    EXPECT_GT(capShown(), 0.4) << "at first: a desktop's player has a keyboard";
    press(SDL_FINGERDOWN);
    press(SDL_FINGERUP);
    EXPECT_EQ(capShown(), 0) << "after a finger's press";
    press(SDL_KEYDOWN);
    EXPECT_GT(capShown(), 0.4) << "after a key's press";
}

}  // namespace
