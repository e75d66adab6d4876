/*
 * Draws real frames into a window on SDL's dummy drivers, reads the pixels back and compares them
 * with colours worked out from the scene. Most tests share a fixture that builds a level, starts
 * the engine and opens a Screen; draw() then refreshes the image that at() samples. Running engine
 * frames and drawing are separate steps, so a test that lets time pass draws again before it
 * looks. Further tests cover the ad overlay with the simulated network, PNG screenshots, sound
 * output and centred labels, and open their own window or device where they do not use the
 * fixture.
 */
#include "frontend/screen.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/game_classes.h"
#include "engine/ad_network.h"
#include "engine/content.h"
#include "engine/drawing.h"
#include "engine/engine.h"
#include "frontend/audio_output.h"
#include "frontend/window_presenter.h"
#include "platform/ads.h"
#include "png_reader.h"
#include "support/shipped_strings.h"
#include "support/test_game.h"

namespace {

using platform::Color;

struct Rgb {
    int r, g, b;
};

// SDL's dummy drivers: a window and a sound device without a display or a sound card.
void useDummyDevices() {
    // The last argument, 0, keeps a driver already named in the environment. The variables have to
    // be set before SDL starts its video and sound, because that is when it picks the drivers.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// Answers of the ad network, as a game component would take them.
class AdAnswers final : public platform::InitializationListener,
                        public platform::LoadListener,
                        public platform::ShowListener {
public:
    void OnInitializationComplete() override { answers.push_back("initialized"); }
    void OnInitializationFailed(platform::InitializationError, std::string) override {
        answers.push_back("init failed");
    }
    void OnNimboAdsAdLoaded(std::string) override { answers.push_back("loaded"); }
    void OnNimboAdsFailedToLoad(std::string, platform::LoadError, std::string) override {
        answers.push_back("no load");
    }
    void OnNimboAdsShowFailure(std::string, platform::ShowError, std::string) override { answers.push_back("no show"); }
    void OnNimboAdsShowStart(std::string) override { answers.push_back("start"); }
    void OnNimboAdsShowClick(std::string) override { answers.push_back("click"); }
    void OnNimboAdsShowComplete(std::string, platform::ShowCompletionState state) override {
        answers.push_back(std::string("end ") + std::string(platform::stateName(state)));
    }
    // In order of arrival. The ad test compares the whole list, so a missing, repeated or
    // misplaced answer fails it.
    std::vector<std::string> answers;
};

// A car-like drawing: a body in the paint, a stripe in the trim, a window of its
// own colour and one wheel with its hub.
engine::Drawing carLikeDrawing() {
    using Part = engine::DrawingPart;
    // Positions are fractions of the sprite. On the car at (400, 100), 300 by 150, the body covers
    // y 160 to 220 and the stripe y 175 to 182.5, so the colour test finds the body at 200 and the
    // stripe at 178. The stripe has to follow the body in the list to lie on top of it.
    engine::Drawing drawing;
    drawing.parts.push_back(
        {.shape = Part::Shape::Box, .x = 0, .y = 0.4f, .w = 1, .h = 0.4f, .fill = Part::Fill::Paint});
    drawing.parts.push_back(
        {.shape = Part::Shape::Box, .x = 0, .y = 0.5f, .w = 1, .h = 0.05f, .fill = Part::Fill::Trim});
    drawing.parts.push_back({.shape = Part::Shape::Polygon,
                             .points = {0.3f, 0.1f, 0.6f, 0.1f, 0.6f, 0.35f, 0.3f, 0.35f},
                             .color = {0.72f, 0.86f, 0.96f, 1}});
    drawing.wheels.push_back({0.22f, 0.76f, 0.2f});
    // The large circle comes before the hub, so the hub stays visible at the wheel's centre.
    drawing.wheel.push_back({.shape = Part::Shape::Circle, .radius = 1, .color = {0.11f, 0.11f, 0.13f, 1}});
    drawing.wheel.push_back({.shape = Part::Shape::Circle, .radius = 0.18f, .color = {0.2f, 0.2f, 0.23f, 1}});
    return drawing;
}

// A level-like screen: a blue background, a red button, a green car with a white
// stripe, a yellow panel and a white label, drawn into a dummy window and read back.
class ScreenTest : public testing::Test {
protected:
    ScreenTest() {
        useDummyDevices();
        auto& level = game.scene("level");
        sprite(level, level.object("Background"), 0, 0, 1280, 720).set("color", Color{0, 0, 1, 1});
        const int button = level.object("Button");
        sprite(level, button, 100, 100, 200, 100).set("color", Color{1, 0, 0, 1});
        level.add(button, "Button");
        const int car = level.object("Car");
        sprite(level, car, 400, 100, 300, 150).set("color", Color{0, 1, 0, 1});
        // The sprite's green serves as the paint and this white as the trim, while the window and
        // wheels keep their own colours. The component is given a pointer, so the drawing has to
        // live as long as the scene.
        level.add(car, "Art").set("drawing", &drawing).set("trim", Color{1, 1, 1, 1});
        sprite(level, level.object("Panel"), 800, 100, 300, 200)
            .set("color", Color{1, 1, 0, 1})
            .set("shape", std::string("panel"));
        level.add(level.object("Caption"), "Label")
            .set("text", std::string("Hi"))
            .set("x", 100.0f)
            .set("y", 400.0f)
            .set("size", 60.0f)
            .set("color", Color{1, 1, 1, 1});
        game.start();
        std::string problem;
        screen = frontend::Screen::open({"screen test", false}, problem);
        // A constructor cannot use a fatal assertion, so a failed open is only recorded here and
        // the tests check screen again before they use it.
        EXPECT_NE(screen, nullptr) << problem;
    }

    static testsupport::ComponentSetter sprite(testsupport::SceneBuilder& scene, int object, float x, float y, float w,
                                               float h) {
        return scene.add(object, "Sprite").set("x", x).set("y", y).set("w", w).set("h", h);
    }

    void draw() {
        screen->draw(game.engine(), pointer);
        image = screen->capture();
        // A failure here leaves this helper but not the test that called it.
        ASSERT_EQ(image.width, frontend::kScreenWidth);
    }

    // Four bytes per pixel, rows from the top: in an image 1280 wide, (10, 10) starts at byte (10
    // * 1280 + 10) * 4 = 51240. Needs a draw() first and a point inside the image.
    Rgb at(int x, int y) const {
        const std::size_t i = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
        return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
    }

    // A tolerance of 6 allows for rounding and still tells a hovered button (255, 51, 51) from a
    // held one (204, 0, 0).
    void expectNear(Rgb found, Rgb wanted, const char* what) const {
        EXPECT_NEAR(found.r, wanted.r, 6) << what;
        EXPECT_NEAR(found.g, wanted.g, 6) << what;
        EXPECT_NEAR(found.b, wanted.b, 6) << what;
    }

    // Counts 60 frames to the second and draws none of them: 3.2 seconds are 192 frames. A part of
    // a frame is dropped.
    void frames(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) game.engine().runFrame();
    }

    // The simulated network initialised, a unit loaded and shown, its first frames run.
    engine::SimulatedAdNetwork& showTestAd(AdAnswers& ads) {
        engine::SimulatedAdNetwork& network = game.engine().adNetwork();
        // Frames run between the steps so that the answer to one request can arrive before the
        // next is made. The listener is passed by reference and hears more as later frames run, so
        // it must outlive them.
        network.initialize("1", true, ads);
        frames(1);
        network.load("unit", ads);
        frames(1);
        network.show("unit", ads);
        frames(0.1);
        return network;
    }

    const engine::Drawing drawing = carLikeDrawing();  // outlives the engine that draws it
    testsupport::TestGame game;
    std::unique_ptr<frontend::Screen> screen;
    frontend::Pointers pointer;
    frontend::RgbaImage image;
};

TEST_F(ScreenTest, DrawsEachShapeInItsSpriteColourOverTheObjectsBefore) {
    ASSERT_NE(screen, nullptr);
    draw();
    expectNear(at(10, 10), {0, 0, 255}, "background");
    expectNear(at(150, 150), {255, 0, 0}, "button");
    expectNear(at(550, 200), {0, 255, 0}, "car body");
    expectNear(at(550, 178), {255, 255, 255}, "car stripe");
    expectNear(at(520, 137), {184, 219, 245}, "car window");
    // The wheel's centre is at 400 + 0.22 * 300 = 466 and 100 + 0.76 * 150 = 214. The body covers
    // this point too, so the wheels must be drawn over it.
    expectNear(at(466, 214), {51, 51, 59}, "wheel hub");
    // One pixel inside the left edge at 800, where the rim shows the fill darkened: 255 * 0.55 is
    // about 140.
    expectNear(at(801, 200), {140, 140, 0}, "panel rim");
    expectNear(at(950, 250), {255, 255, 0}, "panel");
    // Single points would depend on the shape of the letters, so the text is judged by how many
    // white pixels its box holds.
    int white = 0;
    for (int y = 400; y < 470; ++y)
        for (int x = 100; x < 200; ++x) white += at(x, y).r > 240 && at(x, y).g > 240 && at(x, y).b > 240;
    EXPECT_GT(white, 100) << "the label's text";
}

TEST_F(ScreenTest, AButtonLightsUpUnderThePointerAndSinksWhileHeld) {
    ASSERT_NE(screen, nullptr);
    std::vector<frontend::Visual> visuals;
    frontend::collectVisuals(*game.engine().activeScene(), visuals);
    frontend::EngineInput input(game.engine());
    pointer.move(frontend::PointerId::mouse(), 150, 150, visuals, input);
    draw();
    // A fifth of the way from red to white: green and blue rise to 0.2 * 255 = 51.
    expectNear(at(150, 150), {255, 51, 51}, "hovered");
    pointer.press(frontend::PointerId::mouse(), 150, 150, visuals, input);
    draw();
    // The pointer is still over the button, but holding it darkens the colour instead of lighting
    // it: 255 * 0.8 = 204.
    expectNear(at(150, 150), {204, 0, 0}, "held");
    // The button starts at y 100 when at rest, so blue at 101 means its top sank by at least 2 px.
    expectNear(at(150, 101), {0, 0, 255}, "the held button's top edge moved down");
}

// A frame that would draw what the last one drew is skipped; anything that changes
// the picture draws it again.
TEST_F(ScreenTest, AnUnchangedFrameIsNotDrawnAgainAndEveryChangeIs) {
    ASSERT_NE(screen, nullptr);
    std::vector<frontend::Visual> visuals;
    frontend::collectVisuals(*game.engine().activeScene(), visuals);
    frontend::EngineInput input(game.engine());
    // Each call may draw, so it also sets the picture that the next call is measured against.
    const auto drew = [&] {
        screen->draw(game.engine(), pointer);
        return screen->drewLastFrame();
    };
    EXPECT_TRUE(drew()) << "the first frame";
    EXPECT_FALSE(drew());
    pointer.move(frontend::PointerId::mouse(), 150, 150, visuals, input);
    EXPECT_TRUE(drew()) << "a hovered button lights up";
    EXPECT_FALSE(drew());
    pointer.press(frontend::PointerId::mouse(), 150, 150, visuals, input);
    EXPECT_TRUE(drew()) << "a held button sinks";
    // Nothing in the game has changed here, so the redraw comes from invalidate() alone.
    screen->invalidate();
    EXPECT_TRUE(drew()) << "the window lost its picture";
    game.engine().activeScene()->find("Car")->setActive(false);
    EXPECT_TRUE(drew()) << "an object went";
    const frontend::RgbaImage before = screen->capture();
    EXPECT_FALSE(drew());
    EXPECT_EQ(screen->capture().pixels, before.pixels) << "the skipped frame left the picture as it was";
}

// A content edit the game refuses is shown over the game, in check's words, until
// a good edit clears it.
TEST_F(ScreenTest, ARefusedEditIsShownAcrossTheTopUntilItIsCleared) {
    ASSERT_NE(screen, nullptr);
    draw();
    // Copied, because the next draw() overwrites image.
    const frontend::RgbaImage before = image;
    screen->setProblem("scenes/m.json:3:5: expected a value");
    draw();
    expectNear(at(1200, 4), {133, 12, 32}, "the band over the blue background");
    int white = 0;
    // Red and green are enough to find the text: the band measured 133 and 12, and the background
    // has 0 in both.
    for (int y = 10; y < 34; ++y)
        for (int x = 16; x < 300; ++x) white += at(x, y).r > 200 && at(x, y).g > 200;
    EXPECT_GT(white, 50) << "the message's text";
    screen->setProblem("");
    draw();
    EXPECT_EQ(image.pixels, before.pixels);
}

TEST_F(ScreenTest, AnAdCoversTheGameAndTakesThePlayersClicks) {
    ASSERT_NE(screen, nullptr);
    AdAnswers ads;
    engine::SimulatedAdNetwork& network = showTestAd(ads);
    draw();
    ASSERT_TRUE(screen->ad().covering());
    EXPECT_LT(at(10, 10).b, 40) << "the game is dimmed";
    const frontend::Rect skip = frontend::AdOverlay::kSkipButton;
    // Before it may be skipped, a press on the skip button's place does nothing.
    using Press = frontend::AdOverlay::Press;
    // press() tells what a press at that point means; the test itself passes it on to the network
    // with click() or skip(). Only 6 frames of the ad have run by now, too few for skipping.
    ASSERT_EQ(screen->ad().press(skip.x + 5, skip.y + 5), Press::None);
    // Five px left of the button the press falls on the rest of the ad and counts as a click.
    ASSERT_EQ(screen->ad().press(skip.x - 5, skip.y + 5), Press::Click);
    EXPECT_EQ(network.click(), "");
    // After 192 more frames the same point that gave None gives Skip.
    frames(3.2);
    draw();
    ASSERT_EQ(screen->ad().press(skip.x + 5, skip.y + 5), Press::Skip);
    EXPECT_EQ(network.skip(), "");
    frames(0.1);
    draw();
    EXPECT_FALSE(screen->ad().covering());
    EXPECT_EQ(ads.answers, (std::vector<std::string>{"initialized", "loaded", "start", "click", "end SKIPPED"}));
    expectNear(at(10, 10), {0, 0, 255}, "the game shows again");
}

// Every word on the test ad, its countdown and its skip button too, comes from the
// player's strings table: each of those lines reads differently in Turkish.
TEST_F(ScreenTest, TheWindowIsTitledInThePlayersLanguage) {
    ASSERT_NE(screen, nullptr);
    for (const auto& [language, title] : {std::pair{"tr", "Garaj"}, std::pair{"en", "Garage"}}) {
        // The title has to change with the strings alone, as no frame is run or drawn in between.
        screen->useStrings(frontend::Strings::from(testsupport::shippedStringsTables(), language));
        EXPECT_STREQ(SDL_GetWindowTitle(&screen->window()), title) << language;
    }
}

TEST_F(ScreenTest, TheAdSpeaksThePlayersLanguage) {
    ASSERT_NE(screen, nullptr);
    AdAnswers ads;
    showTestAd(ads);
    // Gives back a copy of the picture. No engine frame runs between the two calls, so the
    // countdown stands at the same moment and a difference comes from the language.
    const auto drawnIn = [&](const char* language) {
        screen->useStrings(frontend::Strings::from(testsupport::shippedStringsTables(), language));
        draw();
        return image;
    };
    const frontend::RgbaImage english = drawnIn("en"), turkish = drawnIn("tr");
    const frontend::Rect panel = frontend::AdOverlay::kPanel, skip = frontend::AdOverlay::kSkipButton;
    struct Line {
        const char* what;
        frontend::Rect area;
    };
    for (const Line& line : {Line{"the countdown", {panel.x + 20, panel.y + 20, 300, 50}},
                             Line{"the skip button", skip}, Line{"the title", {panel.x + 420, panel.y + 150, 450, 90}},
                             Line{"the line under it", {panel.x + 420, panel.y + 255, 450, 40}}}) {
        // Counted separately in each line's own box, so one untranslated line cannot hide behind
        // the others. A pixel counts when its red or green differs.
        int differ = 0;
        for (int y = int(line.area.y); y < int(line.area.y + line.area.h); ++y)
            for (int x = int(line.area.x); x < int(line.area.x + line.area.w); ++x) {
                const std::size_t i = (std::size_t(y) * std::size_t(english.width) + std::size_t(x)) * 4;
                differ += english.pixels[i] != turkish.pixels[i] || english.pixels[i + 1] != turkish.pixels[i + 1];
            }
        EXPECT_GT(differ, 50) << line.what << " reads the same in both languages";
    }
}

TEST(WindowPresenter, WritesTheLastFramePresentedAsPng) {
    useDummyDevices();
    testsupport::TestGame game;
    game.scene("one").object("Empty");
    game.start();
    std::string problem;
    auto presenter = frontend::WindowPresenter::open("presenter test", problem, {});
    ASSERT_NE(presenter, nullptr) << problem;
    // The process id keeps test processes that run at the same time from writing to one file.
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / ("presenter_test_" + std::to_string(getpid()) + ".png");
    EXPECT_NE(presenter->screenshot(file), "") << "nothing was presented yet";
    game.frames(1);
    presenter->present(game.engine());
    ASSERT_EQ(presenter->screenshot(file), "");
    const frontendtest::ReadPng png = frontendtest::readPng(file);
    ASSERT_EQ(png.problem, "");
    EXPECT_EQ(png.image.width, 1280);
    EXPECT_EQ(png.image.height, 720);
}

TEST(AudioOutput, NamesAClipWhoseRecipeCannotBeReadAndPlaysItSilently) {
    useDummyDevices();
    std::vector<std::unique_ptr<platform::Clip>> clips;
    clips.push_back(std::make_unique<platform::Clip>(platform::Clip{"lost", 1.0}));
    // Moving the vector below moves the pointers and not the clip, so this reference stays good
    // while content keeps the clip.
    const platform::Clip& lost = *clips.back();
    auto content = engine::Content::fromScenes("nowhere", {}, std::move(clips));
    std::string problem;
    std::vector<std::string> warnings;
    auto output = frontend::AudioOutput::open(*content, problem, warnings);
    ASSERT_NE(output, nullptr) << problem;
    // An unreadable clip costs one warning and not the whole output: open() still succeeds, and
    // playing the clip leaves its voice silent.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("clip lost plays silent"), std::string::npos) << warnings[0];
    output->play(1, lost, 0, true);
    EXPECT_FALSE(output->sounding(1));
}

TEST(AudioOutput, LoadingALevelAThousandTimesLeavesOnlyItsOwnVoices) {
    useDummyDevices();
    const engine::ClassRegistry classes = app::allClasses();
    const auto content = engine::Content::load(GARAGE_CONTENT, classes);
    std::string problem;
    std::vector<std::string> warnings;
    auto output = frontend::AudioOutput::open(*content, problem, warnings);
    ASSERT_NE(output, nullptr) << problem;
    {
        // Created after content, classes and output, and closed in by its own block, so the engine
        // is destroyed before the things it refers to.
        engine::Engine engine(*content, classes, {});
        engine.setAudioBackend(output.get());
        output->start();
        ASSERT_TRUE(engine.start("level1"));
        // A frame follows each load so that the new scene gets to run. If voices of ended scenes
        // were kept, a thousand loads would push the count far past the limit of 10.
        for (int load = 0; load < 1000; ++load) {
            engine.services().scenes().loadScene("level1");
            engine.runFrame();
        }
        // The level's own few players, and those of the last scene still fading out.
        EXPECT_LE(output->voiceCount(), 10u);
        // Detached while both still exist, so the engine no longer refers to the output when it is
        // destroyed.
        engine.setAudioBackend(nullptr);
    }
}

}  // namespace

// A centred label in two languages: each text stands centred on the label's x,
// whatever its width.
TEST(ScreenLabels, ACentredLabelShowsItsKeyInThePlayersLanguageCentredOnItsX) {
    useDummyDevices();
    const std::vector<engine::StringsTable> tables = {{"en", "English", {{"greet", "HI"}}},
                                                      {"tr", "Türkçe", {{"greet", "MERHABA"}}}};
    testsupport::TestGame game;
    auto& scene = game.scene("one");
    // The text is a key that the strings table turns into HI or MERHABA at drawing time; the scene
    // itself stays the same for both languages.
    scene.add(scene.object("Caption"), "Label")
        .set("text", std::string("greet"))
        .set("align", std::string("centre"))
        .set("x", 640.0f)
        .set("y", 300.0f)
        .set("size", 60.0f);
    game.start();
    std::string problem;
    auto screen = frontend::Screen::open({"label test", false}, problem);
    ASSERT_NE(screen, nullptr) << problem;
    frontend::Pointers pointer;
    std::vector<int> widths;
    for (const char* language : {"en", "tr"}) {
        screen->useStrings(frontend::Strings::from(tables, language));
        screen->draw(game.engine(), pointer);
        const frontend::RgbaImage image = screen->capture();
        // Both start beyond the opposite edge, so a picture without a bright pixel leaves right
        // below left and the check after the loop fails.
        int left = image.width, right = -1;
        for (int y = 300; y < 380; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4] > 200) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, left) << language << ": no text drawn";
        EXPECT_NEAR((left + right) / 2.0, 640, 4) << language;
        widths.push_back(right - left);
    }
    // Seven letters against two. This also shows that the second pass drew its own text and not
    // the first one again.
    EXPECT_GT(widths[1], 2 * widths[0]) << "the Turkish text is the longer one";
}
