/*
 * Drives the simulated ad network on a clock moved by hand and checks what its host and listeners
 * are told. A request is traced at once, falls due as advance moves time on, and reaches its
 * listener inside deliver. The host records requests, answers and covering changes in one list,
 * and the listener writes what it hears in the same words, so many tests compare the two. The
 * fixture's helpers build on each other in the order initialized, loaded, showing, and end by
 * clearing both records.
 */
#include "engine/ad_network.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/component.h"

namespace {

using engine::SimulatedAdNetwork;
using platform::InitializationError;
using platform::LoadError;
using platform::ShowCompletionState;
using platform::ShowError;

// The timings come from the class, yet some tests lean on their size: the first one needs 30
// frames of 1/60 s to reach delay, so about 0.5 s.
constexpr double delay = SimulatedAdNetwork::answerDelay;
constexpr double adLength = SimulatedAdNetwork::adLength;
constexpr double skippable = SimulatedAdNetwork::skippableAfter;

// Records the trace and the covering changes in one list, so that their order shows.
class RecordingHost : public engine::AdNetworkHost {
public:
    void adTrace(std::string_view event) override { events.emplace_back(event); }
    void adCovering(bool covering) override { events.push_back(covering ? "covering true" : "covering false"); }

    // Keeps the entries that begin with the prefix and cuts it off: "ad answer
    // OnInitializationComplete" gives "OnInitializationComplete", while "ad load Other" and
    // "covering true" are dropped.
    std::vector<std::string> answers() const {
        const std::string prefix = "ad answer ";
        std::vector<std::string> out;
        for (const std::string& event : events)
            if (event.starts_with(prefix)) out.push_back(event.substr(prefix.size()));
        return out;
    }

    std::vector<std::string> events;
};

// A host that reports a listener's error and lets delivery go on.
class ReportingHost : public RecordingHost {
public:
    // Rethrowing is how the message is read out of an exception_ptr. An exception not derived from
    // std::exception would leave this method unrecorded.
    void adAnswerFailed(std::exception_ptr error) override {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            events.push_back(std::string("failed ") + e.what());
        }
    }
};

// A component listening to everything, as the game's ad components do. It writes
// what it hears in the trace's own words, so the two can be compared.
class FakeListener : public platform::Component,
                     public platform::InitializationListener,
                     public platform::LoadListener,
                     public platform::ShowListener {
public:
    FakeListener() = default;
    // The destructor writes the flag, so the flag has to outlive the listener, also while the
    // network holds it.
    explicit FakeListener(bool* destroyed) : destroyed_(destroyed) {}
    ~FakeListener() override {
        if (destroyed_ != nullptr) *destroyed_ = true;
    }

    void OnInitializationComplete() override { hear("OnInitializationComplete"); }
    void OnInitializationFailed(InitializationError error, std::string message) override {
        // The message is quoted without escaping, while the host's trace escapes quotes inside it,
        // so the two texts agree only for messages without quotes.
        hear("OnInitializationFailed " + std::string(errorName(error)) + " \"" + message + "\"");
    }
    void OnNimboAdsAdLoaded(std::string unit) override { hear("OnNimboAdsAdLoaded " + unit); }
    void OnNimboAdsFailedToLoad(std::string unit, LoadError error, std::string message) override {
        hear("OnNimboAdsFailedToLoad " + unit + " " + std::string(errorName(error)) + " \"" + message + "\"");
    }
    void OnNimboAdsShowFailure(std::string unit, ShowError error, std::string message) override {
        hear("OnNimboAdsShowFailure " + unit + " " + std::string(errorName(error)) + " \"" + message + "\"");
    }
    void OnNimboAdsShowStart(std::string unit) override { hear("OnNimboAdsShowStart " + unit); }
    void OnNimboAdsShowClick(std::string unit) override { hear("OnNimboAdsShowClick " + unit); }
    void OnNimboAdsShowComplete(std::string unit, ShowCompletionState state) override {
        hear("OnNimboAdsShowComplete " + unit + " " + std::string(stateName(state)));
        // Runs inside the network's deliver. With throws set, hear leaves first and this is not
        // reached.
        if (onComplete) onComplete();
    }

    std::vector<std::string> heard;
    std::function<void()> onComplete;
    bool throws = false;

private:
    // Records before it throws, so heard also lists a callback that failed.
    void hear(std::string what) {
        heard.push_back(std::move(what));
        if (throws) throw std::runtime_error("missing reference");
    }

    bool* destroyed_ = nullptr;
};

// The listener lives in a shared_ptr because the network shares its ownership while an answer is
// outstanding, although it is passed by reference.
class AdNetworkTest : public ::testing::Test {
protected:
    // advance only makes answers due and deliver hands them out, so one call gives the listener
    // everything that fell due in the span.
    void wait(double seconds) {
        network.advance(seconds);
        network.deliver();
    }
    // The second argument turns test mode on, in which a load is filled even with no fill set.
    void initialized() {
        network.initialize("1234567", true, *listener);
        wait(delay);
        forget();
    }
    // Needs an initialized network. A refused load goes unnoticed here, because forget wipes the
    // answer, and shows up only when the unit is shown.
    void loaded(const std::string& unit) {
        network.load(unit, *listener);
        wait(delay);
        forget();
    }
    // No time has to pass: the start of a showing is due at once and waits only for deliver.
    void showing(const std::string& unit) {
        network.show(unit, *listener);
        network.deliver();
        forget();
    }
    // Clears the records but nothing in the network: loaded ads, a showing and outstanding answers
    // all stay.
    void forget() {
        host.events.clear();
        listener->heard.clear();
    }

    RecordingHost host;
    // Declared after host, which it is built on: members are destroyed in reverse order, so host
    // outlives the network.
    SimulatedAdNetwork network{host};
    std::shared_ptr<FakeListener> listener = std::make_shared<FakeListener>();
};

TEST_F(AdNetworkTest, InitializeIsAnsweredAfterTheDelayAndOnlyInsideDeliver) {
    network.initialize("1234567", true, *listener);
    EXPECT_EQ(host.events, std::vector<std::string>{"ad initialize 1234567 true"});

    // 29 frames of 1/60 s fall short of the delay; the 30th reaches it despite rounding.
    for (int frame = 1; frame <= 29; ++frame) wait(1.0 / 60);
    EXPECT_TRUE(listener->heard.empty());
    // The last frame is split into its two steps, to show that reaching the delay makes the answer
    // due but does not send it.
    network.advance(1.0 / 60);
    EXPECT_TRUE(listener->heard.empty()) << "answered outside deliver()";
    network.deliver();
    EXPECT_EQ(host.answers(), std::vector<std::string>{"OnInitializationComplete"});
    EXPECT_EQ(listener->heard, host.answers());
}

// Both requests are outstanding together, and each gets its own answer in the order asked. The
// first one's failure does not carry over.
TEST_F(AdNetworkTest, EmptyGameIdFailsAndRepeatedInitializeIsAnsweredAgain) {
    network.initialize("", false, *listener);
    network.initialize("1234567", true, *listener);
    wait(delay);
    EXPECT_EQ(host.events, (std::vector<std::string>{
                               "ad initialize  false",
                               "ad initialize 1234567 true",
                               "ad answer OnInitializationFailed INVALID_GAME_ID \"Game ID is empty\"",
                               "ad answer OnInitializationComplete",
                           }));
    EXPECT_EQ(listener->heard, host.answers());
}

TEST_F(AdNetworkTest, LoadFillsAfterTheDelay) {
    initialized();
    network.load("Interstitial_Android", *listener);
    wait(delay / 2);
    EXPECT_TRUE(listener->heard.empty());
    wait(delay / 2);
    EXPECT_EQ(host.events, (std::vector<std::string>{"ad load Interstitial_Android",
                                                     "ad answer OnNimboAdsAdLoaded Interstitial_Android"}));
    EXPECT_EQ(listener->heard, host.answers());
}

TEST_F(AdNetworkTest, LoadRefusals) {
    network.load("Interstitial_Android", *listener);
    wait(delay);
    EXPECT_EQ(host.answers(),
              std::vector<std::string>{
                  "OnNimboAdsFailedToLoad Interstitial_Android NOT_INITIALIZED \"Ads are not initialized\""});
    initialized();
    network.load("", *listener);
    wait(delay);
    EXPECT_EQ(host.answers(), std::vector<std::string>{"OnNimboAdsFailedToLoad  INVALID_UNIT \"Ad unit ID is empty\""});
    EXPECT_EQ(listener->heard, host.answers());
}

// Both requests fall due together, and initialize, asked first, succeeds first. The load still
// fails, so the check for an initialized network is made when load is called, not when it is
// answered.
TEST_F(AdNetworkTest, LoadBeforeInitializeIsRefusedEvenIfInitializeSucceedsMeanwhile) {
    network.initialize("1234567", true, *listener);
    network.load("Interstitial_Android", *listener);
    wait(delay);
    EXPECT_EQ(host.answers(),
              (std::vector<std::string>{
                  "OnInitializationComplete",
                  "OnNimboAdsFailedToLoad Interstitial_Android NOT_INITIALIZED \"Ads are not initialized\"",
              }));
}

TEST_F(AdNetworkTest, NoFillAppliesOnlyOutsideTestMode) {
    network.setNoFill(true);
    initialized();
    network.load("Interstitial_Android", *listener);
    wait(delay);
    EXPECT_EQ(host.answers(), std::vector<std::string>{"OnNimboAdsAdLoaded Interstitial_Android"});

    // Initializing again with false switches test mode off, and the no-fill setting made at the
    // start now takes effect.
    network.initialize("1234567", false, *listener);
    wait(delay);
    forget();
    network.load("Interstitial_Android", *listener);
    wait(delay);
    EXPECT_EQ(host.answers(), std::vector<std::string>{
                                  "OnNimboAdsFailedToLoad Interstitial_Android NO_FILL \"No ad to fill this unit\""});
}

// One way for a show to be refused: how far the network is prepared beforehand, and the answer
// expected, without the "ad answer " prefix.
struct ShowRefusalCase {
    const char* name;
    bool initialize;
    const char* loadedUnit;  // nullptr: nothing loaded
    bool adOnScreen;
    const char* answer;
};

class ShowRefusalTest : public AdNetworkTest, public ::testing::WithParamInterface<ShowRefusalCase> {};

// The tested unit is loaded last, with Other already on screen. In the AdOnScreen case it
// therefore has an ad ready, and the showing is the one reason left to refuse. The wait inside
// loaded must stay shorter than an ad, or Other would be gone by then.
TEST_P(ShowRefusalTest, IsAnsweredAtOnceAndLeavesTheScreenAlone) {
    const ShowRefusalCase& c = GetParam();
    if (c.initialize) initialized();
    if (c.adOnScreen) {
        loaded("Other");
        showing("Other");
    }
    if (c.loadedUnit != nullptr) loaded(c.loadedUnit);

    network.show("Interstitial_Android", *listener);
    EXPECT_TRUE(listener->heard.empty());
    network.deliver();
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"ad show Interstitial_Android", std::string("ad answer ") + c.answer}));
    EXPECT_EQ(network.covering(), c.adOnScreen);
}

// The last argument names each instance after its case, so the names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    AdNetwork, ShowRefusalTest,
    ::testing::Values(
        ShowRefusalCase{"NotInitialized", false, nullptr, false,
                        "OnNimboAdsShowFailure Interstitial_Android NOT_INITIALIZED \"Ads are not initialized\""},
        ShowRefusalCase{"NothingLoaded", true, nullptr, false,
                        "OnNimboAdsShowFailure Interstitial_Android NOT_LOADED \"No ad is loaded for this unit\""},
        ShowRefusalCase{"AnotherUnitLoaded", true, "Interstitial_iOS", false,
                        "OnNimboAdsShowFailure Interstitial_Android NOT_LOADED \"No ad is loaded for this unit\""},
        ShowRefusalCase{"AdOnScreen", true, "Interstitial_Android", true,
                        "OnNimboAdsShowFailure Interstitial_Android ALREADY_SHOWING \"An ad is already showing\""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdNetworkTest, AShowingCoversTheScreenForItsLengthAndConsumesTheAd) {
    initialized();
    loaded("Interstitial_Android");
    network.show("Interstitial_Android", *listener);
    // show itself covers the screen, before the listener hears of the start in deliver.
    EXPECT_TRUE(network.covering());
    EXPECT_TRUE(listener->heard.empty());
    network.deliver();
    EXPECT_EQ(host.events, (std::vector<std::string>{"ad show Interstitial_Android", "covering true",
                                                     "ad answer OnNimboAdsShowStart Interstitial_Android"}));
    forget();

    // The showing is timed from show and deliver added no time, so this wait and the next add up
    // to the ad's length.
    wait(adLength - 0.1);
    EXPECT_TRUE(network.covering());
    EXPECT_TRUE(host.events.empty());
    wait(0.1);
    EXPECT_FALSE(network.covering());
    // The covering is lifted before the listener hears of the end, so a listener that reacts to it
    // finds the screen free.
    EXPECT_EQ(host.events, (std::vector<std::string>{
                               "covering false", "ad answer OnNimboAdsShowComplete Interstitial_Android COMPLETED"}));
    EXPECT_EQ(listener->heard, host.answers());

    forget();
    network.show("Interstitial_Android", *listener);
    network.deliver();
    EXPECT_EQ(host.answers(),
              std::vector<std::string>{
                  "OnNimboAdsShowFailure Interstitial_Android NOT_LOADED \"No ad is loaded for this unit\""});
}

TEST_F(AdNetworkTest, SkipOnlyOnceSkippableThenTheShowingEndsSkipped) {
    initialized();
    loaded("Interstitial_Android");
    showing("Interstitial_Android");
    wait(skippable - 0.5);
    // skip returns a reason when it refuses and an empty text when it worked. A refusal leaves the
    // showing running.
    EXPECT_EQ(network.skip(), "the ad cannot be skipped yet");
    EXPECT_TRUE(network.covering());
    wait(0.5);
    EXPECT_EQ(network.skip(), "");
    EXPECT_FALSE(network.covering());
    network.deliver();
    EXPECT_EQ(host.events, (std::vector<std::string>{"covering false",
                                                     "ad answer OnNimboAdsShowComplete Interstitial_Android SKIPPED"}));

    forget();
    wait(adLength);
    EXPECT_TRUE(host.events.empty()) << "the skipped showing must not end a second time";
}

// A click leaves the ad on screen, which is why complete still finds one. complete ends it early
// with the same COMPLETED state as a full run, and one deliver hands out both answers.
TEST_F(AdNetworkTest, ClickAndCompleteActOnTheAdOnScreen) {
    initialized();
    loaded("Interstitial_Android");
    showing("Interstitial_Android");
    EXPECT_EQ(network.click(), "");
    EXPECT_EQ(network.complete(), "");
    network.deliver();
    EXPECT_EQ(host.answers(), (std::vector<std::string>{"OnNimboAdsShowClick Interstitial_Android",
                                                        "OnNimboAdsShowComplete Interstitial_Android COMPLETED"}));
    EXPECT_EQ(listener->heard, host.answers());
}

TEST_F(AdNetworkTest, ActionsWithoutAnAdOnScreenSayWhy) {
    // The three members share one signature, so one pointer type fits them. A refusal is only
    // returned to the caller, neither traced nor queued.
    for (auto act : {&SimulatedAdNetwork::skip, &SimulatedAdNetwork::click, &SimulatedAdNetwork::complete})
        EXPECT_EQ((network.*act)(), "no ad is on screen");
    network.deliver();
    EXPECT_TRUE(host.events.empty());
}

// A failure to force, the request that meets it, and the answers to the first and second asking.
// ask runs twice, so it must be repeatable.
struct ForcedCase {
    const char* name;
    std::function<void(SimulatedAdNetwork&)> force;
    std::function<void(SimulatedAdNetwork&, FakeListener&)> ask;
    const char* forcedAnswer;
    const char* nextAnswer;
};

class ForcedFailureTest : public AdNetworkTest, public ::testing::WithParamInterface<ForcedCase> {};

// The helpers run before force, because their own initialize and load would otherwise use up the
// failure meant for ask.
TEST_P(ForcedFailureTest, ReplacesOnlyTheNextAnswerOfItsKind) {
    const ForcedCase& c = GetParam();
    initialized();
    loaded("Interstitial_Android");
    c.force(network);
    c.ask(network, *listener);
    wait(delay);
    EXPECT_EQ(host.answers(), std::vector<std::string>{c.forcedAnswer});
    EXPECT_FALSE(network.covering());
    EXPECT_EQ(listener->heard, host.answers());

    forget();
    c.ask(network, *listener);
    wait(delay);
    // Calling front() on an empty vector is undefined, so the test stops here if nothing was
    // answered.
    ASSERT_FALSE(host.answers().empty());
    EXPECT_EQ(host.answers().front(), c.nextAnswer);
}

INSTANTIATE_TEST_SUITE_P(
    AdNetwork, ForcedFailureTest,
    ::testing::Values(
        ForcedCase{"Initialize",
                   [](SimulatedAdNetwork& n) { n.failNextInitialize(InitializationError::NetworkUnavailable, ""); },
                   [](SimulatedAdNetwork& n, FakeListener& l) { n.initialize("1234567", true, l); },
                   "OnInitializationFailed NETWORK_UNAVAILABLE \"\"", "OnInitializationComplete"},
        ForcedCase{"Load", [](SimulatedAdNetwork& n) { n.failNextLoad(LoadError::Timeout, ""); },
                   [](SimulatedAdNetwork& n, FakeListener& l) { n.load("Interstitial_iOS", l); },
                   "OnNimboAdsFailedToLoad Interstitial_iOS TIMEOUT \"\"", "OnNimboAdsAdLoaded Interstitial_iOS"},
        // The refused showing leaves the loaded ad for the next one.
        ForcedCase{"Show", [](SimulatedAdNetwork& n) { n.failNextShow(ShowError::Internal, ""); },
                   [](SimulatedAdNetwork& n, FakeListener& l) { n.show("Interstitial_Android", l); },
                   "OnNimboAdsShowFailure Interstitial_Android INTERNAL \"\"",
                   "OnNimboAdsShowStart Interstitial_Android"}),
    [](const auto& param) { return std::string(param.param.name); });

// The failure is set after the request and still applies, so the outcome of an initialize is not
// yet settled when it is asked for.
TEST_F(AdNetworkTest, AForcedFailureReplacesTheNextAnswerThatBecomesDue) {
    network.initialize("1234567", true, *listener);
    network.failNextInitialize(InitializationError::Internal, "said \"no\"");
    wait(delay);
    EXPECT_EQ(host.answers(), std::vector<std::string>{R"(OnInitializationFailed INTERNAL "said \"no\"")"});
    // The listener gets the message with its quotes bare, and FakeListener adds the outer pair.
    // The trace escapes them, so the two lists differ here.
    EXPECT_EQ(listener->heard, std::vector<std::string>{"OnInitializationFailed INTERNAL \"said \"no\"\""});
}

// With a delay of about 0.5 s, initialize falls due at 0.5, the load asked at 0.2 falls due at
// 0.7, and the show is due at once, at 0.2. One long wait passes all three, and they still arrive
// by due time.
TEST_F(AdNetworkTest, AnswersArriveInTheOrderTheyBecameDue) {
    network.initialize("1234567", true, *listener);
    network.advance(0.2);
    network.load("Interstitial_Android", *listener);
    network.show("Interstitial_Android", *listener);
    wait(10 * delay);
    EXPECT_EQ(host.answers(),
              (std::vector<std::string>{
                  "OnNimboAdsShowFailure Interstitial_Android NOT_INITIALIZED \"Ads are not initialized\"",
                  "OnInitializationComplete",
                  "OnNimboAdsFailedToLoad Interstitial_Android NOT_INITIALIZED \"Ads are not initialized\"",
              }));
}

TEST_F(AdNetworkTest, AListenerMayCallTheNetworkFromInsideItsAnswer) {
    initialized();
    loaded("Interstitial_Android");
    showing("Interstitial_Android");
    listener->onComplete = [this] {
        network.load("Interstitial_Android", *listener);
        network.show("Interstitial_Android", *listener);
    };
    EXPECT_EQ(network.complete(), "");
    network.deliver();
    // Requests made during delivery are traced on the spot but not answered in it. Even the
    // refused show, due at once, waits for the next deliver, so a listener that keeps asking
    // cannot hold one deliver forever.
    EXPECT_EQ(host.events, (std::vector<std::string>{
                               "covering false",
                               "ad answer OnNimboAdsShowComplete Interstitial_Android COMPLETED",
                               "ad load Interstitial_Android",
                               "ad show Interstitial_Android",
                           }));

    forget();
    listener->onComplete = nullptr;
    wait(delay);
    EXPECT_EQ(host.answers(),
              (std::vector<std::string>{
                  "OnNimboAdsShowFailure Interstitial_Android NOT_LOADED \"No ad is loaded for this unit\"",
                  "OnNimboAdsAdLoaded Interstitial_Android"}));
}

TEST_F(AdNetworkTest, AListenerIsKeptAliveUntilAnsweredThenFreed) {
    initialized();
    loaded("Interstitial_Android");
    bool destroyed = false;
    auto unit = std::make_shared<FakeListener>(&destroyed);
    std::weak_ptr<FakeListener> watch = unit;
    network.show("Interstitial_Android", *unit);
    network.load("Interstitial_Android", *unit);
    unit.reset();  // the scene that held it is gone

    wait(delay);
    // Start and load are answered by now, but the showing still owes its completion, which keeps
    // the listener alive.
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(network.click(), "");
    network.deliver();
    // Has to be an ASSERT: lock() returns null once the listener is gone, and the next check
    // dereferences it.
    ASSERT_FALSE(destroyed) << "the showing has not ended";
    EXPECT_EQ(watch.lock()->heard, (std::vector<std::string>{"OnNimboAdsShowStart Interstitial_Android",
                                                             "OnNimboAdsAdLoaded Interstitial_Android",
                                                             "OnNimboAdsShowClick Interstitial_Android"}));

    wait(adLength);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(host.answers().back(), "OnNimboAdsShowComplete Interstitial_Android COMPLETED");
}

TEST_F(AdNetworkTest, AThrowingListenerLosesNoOtherAnswer) {
    auto thrower = std::make_shared<FakeListener>();
    thrower->throws = true;
    network.initialize("1234567", true, *thrower);
    network.initialize("1234567", true, *listener);
    network.load("Interstitial_Android", *listener);
    network.advance(delay);

    // RecordingHost does not override adAnswerFailed, and with it the error leaves deliver at the
    // first answer. The others stay queued.
    EXPECT_THROW(network.deliver(), std::runtime_error);
    EXPECT_TRUE(listener->heard.empty());
    // This call does not throw, so the failed answer is not given again and delivery resumes at
    // the one after it.
    network.deliver();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"OnInitializationComplete",
                                                         "OnNimboAdsFailedToLoad Interstitial_Android NOT_INITIALIZED "
                                                         "\"Ads are not initialized\""}));
}

// ReportingHost takes the error and returns, so a single deliver reaches the second listener too.
// An answer is traced before its listener is called, which puts the "failed" line right after the
// answer that caused it.
TEST(AdNetworkReportingHostTest, AThrowingListenerIsReportedAndDeliveryGoesOn) {
    ReportingHost host;
    SimulatedAdNetwork network(host);
    auto thrower = std::make_shared<FakeListener>();
    auto listener = std::make_shared<FakeListener>();
    thrower->throws = true;
    network.initialize("1234567", true, *thrower);
    network.initialize("1234567", true, *listener);
    network.advance(delay);
    network.deliver();
    EXPECT_EQ(host.events, (std::vector<std::string>{
                               "ad initialize 1234567 true",
                               "ad initialize 1234567 true",
                               "ad answer OnInitializationComplete",
                               "failed missing reference",
                               "ad answer OnInitializationComplete",
                           }));
    EXPECT_EQ(listener->heard, std::vector<std::string>{"OnInitializationComplete"});
}

}  // namespace
