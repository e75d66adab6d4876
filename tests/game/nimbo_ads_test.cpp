/*
 * Tests a level's restart and menu buttons, which come as a plain pair and an ad pair with one
 * pair on at a time. Each NimboAds component that starts raises the static counter reklamSayisi,
 * up to the top of its range, and the one that makes it exactly 2 turns the ad pair on. Pressing
 * an ad button asks for the ad, sets the counter to 0 and loads a scene, where a new component may
 * count again. The counter survives scene loads and whole tests, so the fixture clears it first.
 * Tests load scenes or queue clicks, run frames, then read the counter, the scene and the buttons.
 */
#include "navigation/nimbo_ads.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_game.h"

namespace {

struct ButtonField {
    const char* field;
    const char* object;
    const char* handler;  // bound to the button's click, or empty for a plain button
};

// The plain buttons' clicks are scene content of their own and are left unbound.
constexpr ButtonField buttonFields[] = {{"restartBtn", "Restart", ""},
                                        {"menuBtn", "Menu", ""},
                                        {"restartBtnAds", "RestartAds", "restartWithsAdsMethods"},
                                        {"menuBtnAds", "MenuAds", "menuWithAdsMethod"}};

// One component with its four buttons, their names suffixed per instance ("", "2").
void addButtons(testsupport::SceneBuilder& level, const std::string& suffix, int ad, bool withAdLoader) {
    // The holder is created before its buttons because their click bindings need its index.
    const int holder = level.object("Buttons" + suffix);
    auto buttons = level.add(holder, "NimboAds");
    if (withAdLoader) buttons.set("adloader", testsupport::ref(ad));
    for (const ButtonField& b : buttonFields) {
        const int button = level.object(b.object + suffix);
        buttons.set(b.field, testsupport::ref(button));
        auto widget = level.add(button, "Button");
        if (*b.handler != '\0') widget.set("onClick", std::vector{testsupport::bind(holder, "NimboAds", b.handler)});
    }
}

// A level with the interstitial unit and `instances` button components.
void addLevel(testsupport::TestGame& game, const std::string& name, int instances = 1, bool withAdLoader = true) {
    auto& level = game.scene(name);
    const int ad = level.object("Ad");
    level.add(ad, "InterstitialAd");
    // All instances refer to the same ad unit. The first gets no suffix, so tests with a single
    // instance can use the bare object names.
    for (int i = 1; i <= instances; ++i) addButtons(level, i == 1 ? "" : std::to_string(i), ad, withAdLoader);
}

class AdButtons : public ::testing::Test {
protected:
    void SetUp() override { NimboAds::reklamSayisi = 0; }

    // Build indexes follow the order in which a test added its scenes: in AdCounter the menu is 0
    // and level1 is 1. The one frame lets the new scene's component start and count, so the
    // counter can be read on return.
    void visit(int buildIndex) {
        game.engine().services().scenes().loadScene(buildIndex);
        game.frames(1);
    }

    // The pair that is on: true for the ad variants, checked against the other pair.
    bool adPairShown(const std::string& suffix = "") {
        // One button decides the answer. The checks on the other three report a mixed state, such
        // as both restart buttons being on, without ending the test.
        const bool ads = game.object("RestartAds" + suffix).activeSelf();
        EXPECT_EQ(game.object("MenuAds" + suffix).activeSelf(), ads);
        EXPECT_EQ(game.object("Restart" + suffix).activeSelf(), !ads);
        EXPECT_EQ(game.object("Menu" + suffix).activeSelf(), !ads);
        return ads;
    }

    std::string sceneName() { return game.engine().activeScene()->name(); }

    testsupport::TestGame game;
};

enum class Step { Visit, PressAdRestart, PressAdMenu };

// What must hold once a step is done. The value of adPair has no effect for a step that ends in
// the menu.
struct Expect {
    Step step;
    std::int32_t counter;
    const char* scene;
    bool adPair;  // in a level
};

struct SequenceCase {
    const char* name;
    std::vector<Expect> steps;
};

class AdCounter : public AdButtons, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(AdCounter, OnlyTheStartThatMakesItTwoOffersTheAds) {
    // This scene has no NimboAds, so starting in it or returning to it leaves the counter as it
    // is.
    game.scene("m").object("Menu");
    addLevel(game, "level1");
    game.build(true);
    game.start();
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Expect& e = GetParam().steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        switch (e.step) {
            case Step::Visit: visit(1); break;
            case Step::PressAdRestart:
                game.click("RestartAds");
                // The queued click is delivered with the first frame, and by the end of the second
                // the loaded scene has started and counted.
                game.frames(2);
                break;
            case Step::PressAdMenu:
                game.click("MenuAds");
                game.frames(2);
                break;
        }
        EXPECT_EQ(NimboAds::reklamSayisi, e.counter);
        // A wrong scene ends the case here, since the later steps click buttons by name in
        // whatever scene is active.
        ASSERT_EQ(sceneName(), e.scene);
        if (sceneName() == "level1") {
            EXPECT_EQ(adPairShown(), e.adPair);
        }
    }
    EXPECT_TRUE(game.errors.lines.empty());
}

// In the first case the restart press sets the counter to 0 and the reloaded level makes it 1,
// while the menu press leaves it at 0. In the second the ad pair is left without a press, so
// nothing resets the counter: it goes on to 3 and 4, and the ads are not offered again.
INSTANTIATE_TEST_SUITE_P(Navigation, AdCounter,
                         ::testing::Values(SequenceCase{"adVariantsPressed",
                                                        {{Step::Visit, 1, "level1", false},
                                                         {Step::Visit, 2, "level1", true},
                                                         {Step::PressAdRestart, 1, "level1", false},
                                                         {Step::Visit, 2, "level1", true},
                                                         {Step::PressAdMenu, 0, "m", false},
                                                         {Step::Visit, 1, "level1", false},
                                                         {Step::Visit, 2, "level1", true}}},
                                           SequenceCase{"adPairLeftAnotherWay",
                                                        {{Step::Visit, 1, "level1", false},
                                                         {Step::Visit, 2, "level1", true},
                                                         {Step::Visit, 3, "level1", false},
                                                         {Step::Visit, 4, "level1", false}}}),
                         testsupport::caseName<SequenceCase>);

TEST_F(AdButtons, TwoInstancesInOneSceneBothCount) {
    addLevel(game, "level1", 2);
    game.start();
    game.frames(1);

    // Both components share the counter: the first makes it 1 and keeps the plain pair, the second
    // makes it 2 and offers the ads.
    EXPECT_EQ(NimboAds::reklamSayisi, 2);
    EXPECT_FALSE(adPairShown());
    EXPECT_TRUE(adPairShown("2"));
}

TEST_F(AdButtons, CounterStopsAtTheTopOfItsRange) {
    // One below the maximum, so the first visit reaches the top and the second must stay there;
    // going further would overflow a signed integer.
    NimboAds::reklamSayisi = std::numeric_limits<std::int32_t>::max() - 1;
    addLevel(game, "level1");
    game.start();
    for (int visits = 0; visits < 2; ++visits) {
        visit(0);
        EXPECT_EQ(NimboAds::reklamSayisi, std::numeric_limits<std::int32_t>::max());
        EXPECT_FALSE(adPairShown());
    }
}

TEST_F(AdButtons, AdRestartShowsTheAdThenReloadsTheActiveBuildIndex) {
    // Two build entries share a name: only a load by build index comes back to the second.
    game.scene("m").object("Menu");
    addLevel(game, "level");
    addLevel(game, "level");
    game.build(true);
    game.start();
    NimboAds::reklamSayisi = 1;
    // Takes the counter from 1 to 2, which turns on the ad pair for the press below.
    visit(2);
    ASSERT_TRUE(adPairShown());

    game.click("RestartAds");
    game.frames(1);
    // Read before the next frame runs, because the engine's frame number would then no longer be
    // that of the press.
    const std::vector<std::string> pressFrame = game.trace.texts(game.engine().frame());
    game.frames(1);

    // Gives the position of a text in the frame, or the frame's size if it is absent. The first
    // check therefore fails when the ad line is missing, and the second fails when the load line
    // is.
    const auto at = [&](const std::string& text) {
        return std::find(pressFrame.begin(), pressFrame.end(), text) - pressFrame.begin();
    };
    ASSERT_LT(at("log Showing Ad: Interstitial_Android"), at("load level")) << "the ad is asked for first";
    ASSERT_LT(at("load level"), static_cast<long>(pressFrame.size()));
    EXPECT_EQ(game.engine().services().scenes().activeSceneBuildIndex(), 2);
    EXPECT_EQ(NimboAds::reklamSayisi, 1) << "reset, then counted by the new instance";
}

TEST_F(AdButtons, MissingAdUnitEndsThePressBeforeAnythingChanges) {
    game.scene("m").object("Menu");
    // The last argument leaves adloader unset, while the button fields and click bindings are
    // still made.
    addLevel(game, "level1", 1, false);
    game.start("level1");
    NimboAds::reklamSayisi = 1;
    visit(1);
    game.click("MenuAds");
    game.frames(2);

    EXPECT_EQ(game.errors.lines,
              std::vector<std::string>{"missing reference: NimboAds.adloader on object Buttons in scene level1"});
    // A press that went through would have left 0 here and the menu as the active scene. The
    // missing unit is met before the reset and the load, so the 2 from the visit remains.
    EXPECT_EQ(NimboAds::reklamSayisi, 2);
    EXPECT_EQ(sceneName(), "level1");
}

}  // namespace
