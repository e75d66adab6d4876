#pragma once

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

protected:
    ~AdNetworkHost() = default;
};

// Behaves as a test-mode network on a phone, deterministically. Calls return at
// once; answers become due after short real-time delays and are delivered only by
// deliver(), which the engine calls between frames. Each listener is kept alive
// (through its component's shared_ptr) until it has been answered.
class SimulatedAdNetwork : public platform::Advertising {
public:
    explicit SimulatedAdNetwork(AdNetworkHost& host);
    ~SimulatedAdNetwork();

    void initialize(std::string gameId, bool testMode, platform::InitializationListener& listener) override;
    void load(std::string adUnitId, platform::LoadListener& listener) override;
    void show(std::string adUnitId, platform::ShowListener& listener) override;

    // Real time passes (audio and ads count real time, also while the game is paused).
    void advance(double realSeconds);
    // Delivers every answer that is due, in the order they became due.
    void deliver();
    bool covering() const;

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
