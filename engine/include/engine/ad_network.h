#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads.h"

namespace engine {

// What the simulated network needs of the engine around it.
class AdNetworkHost {
public:
    // One trace event: "ad initialize ID TEST", "ad load UNIT", "ad show UNIT",
    // "ad answer CALLBACK ARGS...".
    virtual void adTrace(std::string_view event) = 0;
    // An ad started or stopped covering the screen; the game pauses meanwhile.
    virtual void adCovering(bool covering) = 0;
    // A listener threw while it was being answered (a missing reference in the
    // game's code). Override to report it and let deliver() go on with the next
    // answer. By default the error leaves deliver(), and the answers not yet
    // delivered wait, in order, for the next deliver().
    virtual void adAnswerFailed(std::exception_ptr error) { std::rethrow_exception(error); }

protected:
    ~AdNetworkHost() = default;
};

// Behaves as a test-mode network on a phone, deterministically. Calls return at
// once; answers become due after short real-time delays and are delivered only by
// deliver(), which the engine calls between frames. Each listener is kept alive
// (through its component's shared_ptr) until it has been answered; a listener that
// is not a component held by shared_ptr must itself outlive its answers.
//
// Initialise and load are answered answerDelay after the call; a show is answered
// at once. What the network can tell without asking its servers (an empty game id
// or unit, not initialised, nothing loaded, an ad on screen) is decided at the
// call; a forced failure replaces the next answer of its kind as it becomes due.
class SimulatedAdNetwork : public platform::Advertising {
public:
    static constexpr double answerDelay = 0.5;
    static constexpr double adLength = 10.0;
    static constexpr double skippableAfter = 3.0;

    explicit SimulatedAdNetwork(AdNetworkHost& host);
    ~SimulatedAdNetwork();
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    void initialize(std::string gameId, bool testMode, platform::InitializationListener& listener) override;
    void load(std::string adUnitId, platform::LoadListener& listener) override;
    void show(std::string adUnitId, platform::ShowListener& listener) override;

    // Real time passes (audio and ads count real time, also while the game is paused).
    void advance(double realSeconds);
    // Delivers every answer that is due, in the order they became due. Answers that
    // arise meanwhile (a listener calling the network again) wait for the next call.
    void deliver();
    bool covering() const;

    // Outside test mode, loads answer NO_FILL while this is set; test mode always fills.
    void setNoFill(bool noFill);

    // Forcing, for tests and the runner: the next answer of that kind is this failure.
    void failNextInitialize(platform::InitializationError error, std::string message);
    void failNextLoad(platform::LoadError error, std::string message);
    void failNextShow(platform::ShowError error, std::string message);
    // Acting on the ad on screen; each returns a reason when it cannot be done, else "".
    std::string skip();
    std::string click();
    std::string complete();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
