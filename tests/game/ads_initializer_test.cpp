/*
 * Runs small scenes against the simulated ad network and checks the start-up chain: AdsInitializer
 * picks a game id for the platform, asks the SDK to initialise, and on success has its unit
 * request a load. The trace shows the calls made to the SDK, the log shows the lines the
 * components write, and the error list shows what the engine reports. The SDK answers after the
 * start has returned, so a test has to run frames before it looks at the outcome.
 */
#include "ads/ads_initializer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ad_network.h"
#include "platform/ads.h"
#include "platform/services.h"
#include "support/test_game.h"

namespace {

using platform::RuntimePlatform;

// A level that starts the SDK and carries the unit, and a second scene without ads.
struct AdStartup {
    // Builds the game but doesn't start it, so a test can still set up a network failure before
    // the SDK is asked to initialise.
    explicit AdStartup(RuntimePlatform platform = RuntimePlatform::Android, std::string iOSGameId = "ios-1") {
        auto& level = game.scene("level");
        const int unit = level.object("Unit");
        level.add(unit, "InterstitialAd");
        level.add(level.object("Ads"), "AdsInitializer")
            .set("_androidGameId", std::string("and-1"))
            .set("_iOSGameId", std::move(iOSGameId))
            .set("interstitialAd", testsupport::ref(unit));
        game.scene("other").object("Empty");
        game.build(true, {.platform = platform});
    }

    std::vector<std::string> adCalls() const {
        std::vector<std::string> calls;
        // The trace also holds "ad answer" lines; dropping them leaves the requests.
        for (const std::string& text : game.trace.texts())
            if (text.starts_with("ad ") && !text.starts_with("ad answer")) calls.push_back(text);
        return calls;
    }

    // Long enough for the start-up and the load it asks for to be answered.
    void settle() { game.frames(120); }

    testsupport::TestGame game;
};

struct PlatformCase {
    const char* name;
    RuntimePlatform platform;
    const char* gameId;
    const char* unit;
};

class AdStartupOnPlatform : public testing::TestWithParam<PlatformCase> {};

// `_gameId` is already set when start returns, before the test runs a frame. The scene leaves
// `_testMode` alone, so the trailing true in the call is the default.
TEST_P(AdStartupOnPlatform, InitialisesWithThePlatformsIdAndLoadsTheUnit) {
    AdStartup s(GetParam().platform);
    s.game.start();
    EXPECT_EQ(s.game.field<std::string>("Ads", "AdsInitializer", "_gameId"), GetParam().gameId);
    s.settle();

    const std::string unit = GetParam().unit;
    EXPECT_EQ(s.adCalls(), (std::vector<std::string>{"ad initialize " + std::string(GetParam().gameId) + " true",
                                                     "ad load " + unit}));
    EXPECT_EQ(s.game.log.lines(),
              (std::vector<std::string>{"Nimbo Ads initialization complete.", "Loading Ad: " + unit}));
    EXPECT_TRUE(s.game.errors.lines.empty());
}

// Desktop has no id or unit of its own here and takes the Android ones.
INSTANTIATE_TEST_SUITE_P(
    Platforms, AdStartupOnPlatform,
    testing::Values(PlatformCase{"Android", RuntimePlatform::Android, "and-1", "Interstitial_Android"},
                    PlatformCase{"IPhone", RuntimePlatform::IPhonePlayer, "ios-1", "Interstitial_iOS"},
                    PlatformCase{"Desktop", RuntimePlatform::Desktop, "and-1", "Interstitial_Android"}),
    [](const auto& param) { return std::string(param.param.name); });

struct FailureCase {
    const char* name;
    RuntimePlatform platform;
    std::string iOSGameId;
    bool forced;  // the network is told to fail with NETWORK_UNAVAILABLE and no message
    const char* initializeCall;
    const char* line;
};

class AdStartupFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(AdStartupFailure, LogsTheReasonAndRequestsNoLoad) {
    AdStartup s(GetParam().platform, GetParam().iOSGameId);
    // Has to come before start, which makes the initialise call itself.
    if (GetParam().forced)
        s.game.engine().adNetwork().failNextInitialize(platform::InitializationError::NetworkUnavailable, "");
    s.game.start();
    s.settle();
    EXPECT_EQ(s.adCalls(), (std::vector<std::string>{GetParam().initializeCall}));
    EXPECT_EQ(s.game.log.lines(), (std::vector<std::string>{GetParam().line}));
}

// The id and the message are printed as they are: an empty id leaves two spaces in a row in the
// call, and an empty message leaves the line ending in a dash and a space.
INSTANTIATE_TEST_SUITE_P(
    Failures, AdStartupFailure,
    testing::Values(FailureCase{"EmptyIPhoneId", RuntimePlatform::IPhonePlayer, "", false, "ad initialize  true",
                                "Nimbo Ads Initialization Failed: INVALID_GAME_ID - Game ID is empty"},
                    FailureCase{"EmptyMessage", RuntimePlatform::Android, "ios-1", true, "ad initialize and-1 true",
                                "Nimbo Ads Initialization Failed: NETWORK_UNAVAILABLE - "}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AdsInitializer, HandsTheTestModeSwitchOverUnchanged) {
    testsupport::TestGame game;
    auto& level = game.scene("level");
    level.add(level.object("Ads"), "AdsInitializer")
        .set("_androidGameId", std::string("and-1"))
        .set("_testMode", false);
    game.build(true, {.platform = RuntimePlatform::Android});
    game.start();
    // Checked before the test runs a frame: the initialise call is the last trace entry of frame
    // 0. This scene sets no `interstitialAd`, which would matter only once the answer arrives.
    EXPECT_EQ(game.trace.texts(0).back(), "ad initialize and-1 false");
}

// A second start-up repeats both calls; the four log lines are the completion and loading lines,
// twice.
TEST(AdsInitializer, EveryLoadOfItsSceneStartsTheSdkAgain) {
    AdStartup s;
    s.game.start();
    s.settle();
    s.game.engine().services().scenes().loadScene("level");
    s.settle();
    EXPECT_EQ(s.adCalls(), (std::vector<std::string>{"ad initialize and-1 true", "ad load Interstitial_Android",
                                                     "ad initialize and-1 true", "ad load Interstitial_Android"}));
    EXPECT_EQ(s.game.log.lines().size(), 4u);
}

// The answer may come after the player has left the scene; the unit of the old
// scene still takes the load request, as it would on a phone.
TEST(AdsInitializer, AnswerAfterTheSceneWasReplacedStillLoadsTheUnit) {
    AdStartup s;
    s.game.start();
    // Asked for before the test runs a frame, so the answer to the initialise call is still
    // outstanding at this point.
    s.game.engine().services().scenes().loadScene("other");
    s.settle();
    EXPECT_EQ(s.game.engine().activeScene()->name(), "other");
    EXPECT_EQ(s.game.log.lines(),
              (std::vector<std::string>{"Nimbo Ads initialization complete.", "Loading Ad: Interstitial_Android"}));
    EXPECT_TRUE(s.game.errors.lines.empty());
}

// The reference is needed only when the answer arrives, so the completion line is logged first and
// the error comes after it. No loading line follows, because that one comes from the unit.
TEST(AdsInitializer, MissingUnitIsReportedAfterTheCompletionLine) {
    testsupport::TestGame game;
    auto& level = game.scene("level");
    level.add(level.object("Ads"), "AdsInitializer").set("_androidGameId", std::string("and-1"));
    game.build(false, {.platform = RuntimePlatform::Android});
    game.start();
    game.frames(60);
    EXPECT_EQ(game.log.lines(), (std::vector<std::string>{"Nimbo Ads initialization complete."}));
    ASSERT_EQ(game.errors.lines.size(), 1u);
    EXPECT_EQ(game.errors.lines[0], "missing reference: AdsInitializer.interstitialAd on object Ads in scene level");
}

}  // namespace
