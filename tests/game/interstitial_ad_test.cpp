#include "ads/interstitial_ad.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ad_network.h"
#include "engine/class_registry.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/log_sinks.h"
#include "platform/ads.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/services.h"
#include "support/test_game.h"

namespace {

using platform::RuntimePlatform;

// A level with the SDK started and the unit's first ad loaded, and a menu scene.
struct ReadyUnit {
    explicit ReadyUnit(RuntimePlatform platform = RuntimePlatform::Android) {
        auto& level = game.scene("level");
        const int unitObject = level.object("Unit");
        level.add(unitObject, "InterstitialAd");
        level.add(level.object("Ads"), "AdsInitializer")
            .set("_androidGameId", std::string("and-1"))
            .set("_iOSGameId", std::string("ios-1"))
            .set("interstitialAd", testsupport::ref(unitObject));
        game.scene("m").object("Menu");
        game.build(true, {.platform = platform});
        game.start();
        game.frames(120);
        unit = &game.component<InterstitialAd>("Unit");
    }

    // The log after start-up's two lines.
    std::vector<std::string> laterLog() const {
        const auto& lines = game.log.lines();
        return {lines.begin() + std::min<std::ptrdiff_t>(2, std::ssize(lines)), lines.end()};
    }

    int loadRequests() const {
        int count = 0;
        for (const std::string& text : game.trace.texts())
            if (text.starts_with("ad load ")) ++count;
        return count;
    }

    engine::SimulatedAdNetwork& network() { return game.engine().adNetwork(); }

    testsupport::TestGame game;
    InterstitialAd* unit = nullptr;
};

struct ShowingCase {
    const char* name;
    RuntimePlatform platform;
    const char* unitId;
    bool skip;
};

class UnitShowing : public testing::TestWithParam<ShowingCase> {};

// Start, click and a successful load say nothing; the end of a showing, watched or
// skipped, asks for the next ad.
TEST_P(UnitShowing, LogsTheRequestsAndLoadsAgainWhenTheShowingEnds) {
    ReadyUnit s(GetParam().platform);
    const std::string id = GetParam().unitId;
    EXPECT_EQ(s.game.log.lines(),
              (std::vector<std::string>{"Nimbo Ads initialization complete.", "Loading Ad: " + id}));

    s.unit->ShowAd();
    s.game.frames(1);
    EXPECT_EQ(s.network().click(), "");
    s.game.frames(60 * 4);
    EXPECT_EQ(s.laterLog(), (std::vector<std::string>{"Showing Ad: " + id}));

    EXPECT_EQ(GetParam().skip ? s.network().skip() : s.network().complete(), "");
    s.game.frames(60);
    EXPECT_EQ(s.laterLog(), (std::vector<std::string>{"Showing Ad: " + id, "Loading Ad: " + id}));
    EXPECT_EQ(s.loadRequests(), 2);
    EXPECT_TRUE(s.game.errors.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, UnitShowing,
    testing::Values(ShowingCase{"AndroidCompleted", RuntimePlatform::Android, "Interstitial_Android", false},
                    ShowingCase{"IPhoneSkipped", RuntimePlatform::IPhonePlayer, "Interstitial_iOS", true},
                    ShowingCase{"DesktopCompleted", RuntimePlatform::Desktop, "Interstitial_Android", false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(InterstitialAd, FailuresAreLoggedAndNoLoadFollows) {
    ReadyUnit s;
    s.network().failNextLoad(platform::LoadError::NoFill, "");
    s.unit->LoadAd();
    s.game.frames(60);
    s.network().failNextShow(platform::ShowError::Internal, "");
    s.unit->ShowAd();
    s.game.frames(60);

    EXPECT_EQ(s.laterLog(), (std::vector<std::string>{
                                "Loading Ad: Interstitial_Android",
                                "Error loading Ad Unit: Interstitial_Android - NO_FILL - ",
                                "Showing Ad: Interstitial_Android",
                                "Error showing Ad Unit Interstitial_Android: INTERNAL - ",
                            }));
    EXPECT_EQ(s.loadRequests(), 2);
}

// The unit keeps no record: a second request while the first ad is on screen goes
// to the SDK too, and its refusal is logged with the SDK's message.
TEST(InterstitialAd, EveryShowRequestGoesToTheSdk) {
    ReadyUnit s;
    s.unit->ShowAd();
    s.unit->ShowAd();
    s.game.frames(1);
    EXPECT_EQ(s.laterLog(),
              (std::vector<std::string>{
                  "Showing Ad: Interstitial_Android",
                  "Showing Ad: Interstitial_Android",
                  "Error showing Ad Unit Interstitial_Android: ALREADY_SHOWING - An ad is already showing",
              }));
}

// A level's ad button shows the ad and leaves the scene at once; the showing's
// answers, and those of the load that its end asks for, still reach the old unit.
TEST(InterstitialAd, OldUnitAnswersAndLogsAfterASceneChange) {
    ReadyUnit s;
    s.unit->ShowAd();
    s.game.engine().services().scenes().loadScene("m");
    s.game.frames(2);
    ASSERT_EQ(s.game.engine().activeScene()->name(), "m");

    s.network().failNextLoad(platform::LoadError::Timeout, "took too long");
    EXPECT_EQ(s.network().complete(), "");
    s.game.frames(60);
    EXPECT_EQ(s.laterLog(), (std::vector<std::string>{
                                "Showing Ad: Interstitial_Android",
                                "Loading Ad: Interstitial_Android",
                                "Error loading Ad Unit: Interstitial_Android - TIMEOUT - took too long",
                            }));
    EXPECT_TRUE(s.game.errors.lines.empty());
}

// Calls the unit from its own creation hook, which runs before the unit's when it
// stands earlier in the scene.
class EarlyLoader : public platform::Component {
public:
    static void describe(platform::ClassBuilder<EarlyLoader>& b) { b.field("unit", &EarlyLoader::unit); }

private:
    void awake() override { unit->LoadAd(); }
    platform::Ref<InterstitialAd> unit;
};

TEST(InterstitialAd, LoadBeforeTheCreationHookUsesAnEmptyId) {
    engine::ClassRegistry classes = app::allClasses();
    classes.add(engine::describeClass<EarlyLoader>("EarlyLoader"));
    testsupport::SceneBuilder level(classes, "level");
    const int loader = level.object("Loader");
    const int unit = level.object("Unit");
    level.add(unit, "InterstitialAd");
    level.add(loader, "EarlyLoader").set("unit", testsupport::ref(unit));
    auto content = engine::Content::fromScenes("test-content", {level.def()});
    engine::Engine engine(*content, classes, {.platform = platform::RuntimePlatform::Android});
    engine::MemoryLogSink log;
    engine.addLogSink(log);
    testsupport::TraceRecorder trace;
    engine.setTraceSink(&trace);

    ASSERT_TRUE(engine.start());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Loading Ad: "}));
    EXPECT_EQ(trace.texts(0).back(), "ad load ");
    for (int i = 0; i < 60; ++i) engine.runFrame();
    // Nothing was initialised, so the network refuses the load.
    EXPECT_EQ(log.lines().back(), "Error loading Ad Unit:  - NOT_INITIALIZED - Ads are not initialized");
}

}  // namespace
