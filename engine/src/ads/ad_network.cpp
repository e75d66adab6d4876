/*
 * Simulates an ad network against its own clock, with no real service behind it. A call to
 * initialize or load is written down with its time; advance() moves the clock and runs what has
 * fallen due, which changes the network's state and queues an answer, and deliver() then calls the
 * listeners. show() decides at once, but its answers pass through the same queue, so no listener
 * is called from inside the request it made. At most one ad is on screen, and the host is told
 * when it begins and stops covering the game. The failNext calls replace the outcome of one later
 * request.
 */
#include "engine/ad_network.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/component.h"

namespace engine {

namespace {

using platform::InitializationError;
using platform::LoadError;
using platform::ShowCompletionState;
using platform::ShowError;

// Real steps such as 1/60 s do not add up exactly; a moment within a nanosecond
// counts as reached, so that 30 steps of 1/60 s make the 0.5 s answer delay.
constexpr double timeTolerance = 1e-9;

// An error code with its message. Wrapped in an optional it serves as the verdict on a request,
// where empty means success.
template <class Error>
struct Failure {
    Error error;
    std::string message;
};

// The component behind a listener, kept until the listener has been answered, so
// that a component whose scene was replaced meanwhile is still there for it.
template <class Listener>
std::shared_ptr<platform::Component> keepAliveFor(Listener& listener) {
    // Null for a listener that is not a component, or that no shared_ptr owns. The queued calls
    // hold a plain pointer, so such a listener has to outlive its answer by other means.
    auto* component = dynamic_cast<platform::Component*>(&listener);
    return component == nullptr ? nullptr : component->weak_from_this().lock();
}

// Puts quotes round the text and a backslash before inner quotes and backslashes, so say "hi"
// becomes "say \"hi\"" and the message keeps clear ends within a trace line.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// Builds a trace line with one space before each argument. An empty argument still adds its space,
// so an empty unit ID leaves "ad load " with a trailing blank. The result is a copy, which lets
// callers pass temporaries such as quoted(...).
std::string joined(std::string_view callback, std::initializer_list<std::string_view> args) {
    std::string out(callback);
    for (std::string_view arg : args) {
        out += ' ';
        out += arg;
    }
    return out;
}

}  // namespace

struct SimulatedAdNetwork::Impl {
    // One listener call, waiting for deliver().
    struct Answer {
        // Held until the call has returned; null when the listener is not a shared component.
        std::shared_ptr<platform::Component> keepAlive;
        std::string trace;
        std::function<void()> call;
    };

    struct Due {
        double at;
        std::uint64_t order;
        // The order number does more than sort ties: two requests made in the same frame share one
        // time, and without it the map would take them for the same key and drop the second. With
        // a delay of 0.5, initialize and then load at time 0 become {0.5, 0} and {0.5, 1}.
        bool operator<(const Due& other) const { return at != other.at ? at < other.at : order < other.order; }
    };

    // The ad on screen. It keeps its own hold on the listener for as long as it shows, because
    // clicks and the completion are answered long after show() has returned.
    struct Showing {
        std::uint64_t id;
        std::string unit;
        platform::ShowListener* listener;
        std::shared_ptr<platform::Component> keepAlive;
        double startedAt;
    };

    explicit Impl(AdNetworkHost& h) : host(h) {}

    AdNetworkHost& host;
    double now = 0;
    std::uint64_t nextOrder = 0;
    // What the network's servers do at a later moment: each changes the network's
    // state and queues the listener's answer, in time order, ties in order of asking.
    std::map<Due, std::function<void()>> scheduled;
    // Filled by queue() and emptied by deliver(), first in, first out.
    std::deque<Answer> ready;

    bool initialized = false;
    bool testMode = true;
    bool noFill = false;
    // Units with an ad ready to show. Being a set, it counts a unit loaded twice as one ad, good
    // for one showing.
    std::set<std::string, std::less<>> loadedUnits;
    std::optional<Showing> showing;
    std::uint64_t nextShowingId = 0;

    // One-shot failures. Those for initialize and load are taken when the answer is worked out, so
    // one set after the request but before its answer still strikes it; the one for show is taken
    // inside show() itself.
    std::optional<Failure<InitializationError>> forcedInitialize;
    std::optional<Failure<LoadError>> forcedLoad;
    std::optional<Failure<ShowError>> forcedShow;

    void schedule(double delay, std::function<void()> happen) {
        scheduled.emplace(Due{now + delay, nextOrder++}, std::move(happen));
    }

    void queue(std::shared_ptr<platform::Component> keepAlive, std::string trace, std::function<void()> call) {
        ready.push_back({std::move(keepAlive), std::move(trace), std::move(call)});
    }

    void answerInitialize(platform::InitializationListener* listener, std::shared_ptr<platform::Component> keepAlive,
                          bool requestedTestMode, std::optional<Failure<InitializationError>> refusal) {
        // A forced failure wins over the refusal found at the request. A failure of either kind
        // leaves `initialized` and `testMode` as they were, so an earlier success still holds.
        std::optional<Failure<InitializationError>> failure = std::exchange(forcedInitialize, std::nullopt);
        if (!failure) failure = std::move(refusal);
        if (!failure) {
            initialized = true;
            testMode = requestedTestMode;
            queue(std::move(keepAlive), "OnInitializationComplete",
                  [listener] { listener->OnInitializationComplete(); });
            return;
        }
        queue(std::move(keepAlive),
              joined("OnInitializationFailed", {errorName(failure->error), quoted(failure->message)}),
              [listener, f = *failure] { listener->OnInitializationFailed(f.error, f.message); });
    }

    void answerLoad(platform::LoadListener* listener, std::shared_ptr<platform::Component> keepAlive,
                    const std::string& unit, std::optional<Failure<LoadError>> refusal) {
        std::optional<Failure<LoadError>> failure = std::exchange(forcedLoad, std::nullopt);
        if (!failure) failure = std::move(refusal);
        // Judged when the answer falls due, so a change of `noFill` while a load is pending
        // counts. In test mode the setting has no effect.
        if (!failure && !testMode && noFill) failure = Failure<LoadError>{LoadError::NoFill, "No ad to fill this unit"};
        if (!failure) {
            loadedUnits.insert(unit);
            queue(std::move(keepAlive), joined("OnNimboAdsAdLoaded", {unit}),
                  [listener, unit] { listener->OnNimboAdsAdLoaded(unit); });
            return;
        }
        queue(std::move(keepAlive),
              joined("OnNimboAdsFailedToLoad", {unit, errorName(failure->error), quoted(failure->message)}),
              [listener, unit, f = *failure] { listener->OnNimboAdsFailedToLoad(unit, f.error, f.message); });
    }

    // The checks run from the general to the particular, and the first that applies is the one
    // reported: a unit that is not loaded gets AlreadyShowing while another ad is on screen.
    std::optional<Failure<ShowError>> showRefusal(const std::string& unit) const {
        if (!initialized) return Failure<ShowError>{ShowError::NotInitialized, "Ads are not initialized"};
        if (showing) return Failure<ShowError>{ShowError::AlreadyShowing, "An ad is already showing"};
        if (!loadedUnits.contains(unit))
            return Failure<ShowError>{ShowError::NotLoaded, "No ad is loaded for this unit"};
        return std::nullopt;
    }

    // Needs an ad on screen; the callers check that first.
    void endShowing(ShowCompletionState state) {
        // Taken out and cleared before the host is told, so that covering() is already false when
        // adCovering(false) arrives.
        Showing ended = std::move(*showing);
        showing.reset();
        host.adCovering(false);
        queue(std::move(ended.keepAlive), joined("OnNimboAdsShowComplete", {ended.unit, stateName(state)}),
              [listener = ended.listener, unit = ended.unit, state] { listener->OnNimboAdsShowComplete(unit, state); });
    }

    // Puts the answers not yet delivered back before any that arose meanwhile.
    void requeue(std::deque<Answer>& undelivered) {
        for (Answer& answer : ready) undelivered.push_back(std::move(answer));
        ready.swap(undelivered);
    }
};

SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkHost& host) : impl_(std::make_unique<Impl>(host)) {}
// Stands here because the owning pointer needs the complete Impl to destroy it. Events and answers
// still waiting are dropped without being called.
SimulatedAdNetwork::~SimulatedAdNetwork() = default;

void SimulatedAdNetwork::initialize(std::string gameId, bool testMode, platform::InitializationListener& listener) {
    impl_->host.adTrace(joined("ad initialize", {gameId, testMode ? "true" : "false"}));
    std::optional<Failure<InitializationError>> refusal;
    if (gameId.empty()) refusal = Failure<InitializationError>{InitializationError::InvalidGameId, "Game ID is empty"};
    // The plain Impl pointer cannot outlast its target, since the map that holds this lambda is
    // part of Impl. The lambda is mutable so that it can move its captures on; it runs once.
    impl_->schedule(answerDelay, [impl = impl_.get(), listener = &listener, keepAlive = keepAliveFor(listener),
                                  testMode, refusal = std::move(refusal)]() mutable {
        impl->answerInitialize(listener, std::move(keepAlive), testMode, std::move(refusal));
    });
}

void SimulatedAdNetwork::load(std::string adUnitId, platform::LoadListener& listener) {
    impl_->host.adTrace(joined("ad load", {adUnitId}));
    std::optional<Failure<LoadError>> refusal;
    // Settled at the call, not when the answer falls due. With a 0.5 s delay, a load at 0.2 s
    // after an initialize at 0 is answered NotInitialized at 0.7 s, although the network was ready
    // at 0.5 s.
    if (!impl_->initialized)
        refusal = Failure<LoadError>{LoadError::NotInitialized, "Ads are not initialized"};
    else if (adUnitId.empty())
        refusal = Failure<LoadError>{LoadError::InvalidUnit, "Ad unit ID is empty"};
    impl_->schedule(answerDelay, [impl = impl_.get(), listener = &listener, keepAlive = keepAliveFor(listener),
                                  unit = std::move(adUnitId), refusal = std::move(refusal)]() mutable {
        impl->answerLoad(listener, std::move(keepAlive), unit, std::move(refusal));
    });
}

void SimulatedAdNetwork::show(std::string adUnitId, platform::ShowListener& listener) {
    Impl& impl = *impl_;
    impl.host.adTrace(joined("ad show", {adUnitId}));
    // Taken before the ordinary checks, so a forced failure is used up even by a show that would
    // have been refused anyway.
    std::optional<Failure<ShowError>> failure = std::exchange(impl.forcedShow, std::nullopt);
    if (!failure) failure = impl.showRefusal(adUnitId);
    if (failure) {
        impl.queue(keepAliveFor(listener),
                   joined("OnNimboAdsShowFailure", {adUnitId, errorName(failure->error), quoted(failure->message)}),
                   [listener = &listener, unit = adUnitId, f = *failure] {
                       listener->OnNimboAdsShowFailure(unit, f.error, f.message);
                   });
        return;
    }
    // One load pays for one showing. This comes after the refusals, so a failed show leaves the
    // loaded ad for another try.
    impl.loadedUnits.erase(adUnitId);
    const std::uint64_t id = impl.nextShowingId++;
    impl.showing = Impl::Showing{id, adUnitId, &listener, keepAliveFor(listener), impl.now};
    impl.host.adCovering(true);
    // The hold is copied, not moved: the showing needs it again for clicks and for its end.
    impl.queue(impl.showing->keepAlive, joined("OnNimboAdsShowStart", {adUnitId}),
               [listener = &listener, unit = adUnitId] { listener->OnNimboAdsShowStart(unit); });
    // Skipping or completing it earlier ends this showing; the expiry then finds another one or none.
    impl.schedule(adLength, [impl = impl_.get(), id] {
        if (impl->showing && impl->showing->id == id) impl->endShowing(ShowCompletionState::Completed);
    });
}

void SimulatedAdNetwork::advance(double realSeconds) {
    // Time never runs backwards; a negative or NaN step is no step.
    if (!(realSeconds > 0)) return;
    // One long step runs everything that falls due within it, ordered by time and not by the order
    // of the requests. The clock keeps its old value until the loop is done.
    const double target = impl_->now + realSeconds;
    auto& scheduled = impl_->scheduled;
    while (!scheduled.empty() && scheduled.begin()->first.at <= target + timeTolerance) {
        // Taken out of the map before it runs, so the map is free to change while it does.
        auto happening = scheduled.extract(scheduled.begin());
        happening.mapped()();
    }
    impl_->now = target;
}

void SimulatedAdNetwork::deliver() {
    // Most frames have nothing due; an empty deque still allocates, and a steady
    // frame must not.
    if (impl_->ready.empty()) return;
    std::deque<Impl::Answer> batch;
    // Answers that a listener causes, for instance by calling show() from its loaded callback,
    // land in the emptied `ready` and wait for the next deliver(). This bounds the loop to what
    // was queued at its start.
    batch.swap(impl_->ready);
    while (!batch.empty()) {
        // Moved out and removed before the call, so an answer that throws is not delivered a
        // second time, while the local copy keeps its listener alive.
        Impl::Answer answer = std::move(batch.front());
        batch.pop_front();
        impl_->host.adTrace("ad answer " + answer.trace);
        try {
            answer.call();
        } catch (...) {
            try {
                // The host may take the exception, and the batch goes on, or throw in its turn. In
                // that case the rest goes back to the queue in its old order before the exception
                // leaves.
                impl_->host.adAnswerFailed(std::current_exception());
            } catch (...) {
                impl_->requeue(batch);
                throw;
            }
        }
    }
}

// True from the moment show() succeeds until the showing ends, which on both sides is before the
// listener hears of it.
bool SimulatedAdNetwork::covering() const {
    return impl_->showing.has_value();
}

void SimulatedAdNetwork::setNoFill(bool noFill) {
    impl_->noFill = noFill;
}

// Arms a single failure; a second call before it is used replaces the first.
void SimulatedAdNetwork::failNextInitialize(platform::InitializationError error, std::string message) {
    impl_->forcedInitialize = Failure<InitializationError>{error, std::move(message)};
}

void SimulatedAdNetwork::failNextLoad(platform::LoadError error, std::string message) {
    impl_->forcedLoad = Failure<LoadError>{error, std::move(message)};
}

void SimulatedAdNetwork::failNextShow(platform::ShowError error, std::string message) {
    impl_->forcedShow = Failure<ShowError>{error, std::move(message)};
}

// Returns an empty string on success and otherwise the reason for the refusal, as click() and
// complete() do.
std::string SimulatedAdNetwork::skip() {
    if (!impl_->showing) return "no ad is on screen";
    // The tolerance lets a skip through when summed frame steps fall a hair short of
    // `skippableAfter`.
    if (impl_->now - impl_->showing->startedAt < skippableAfter - timeTolerance) return "the ad cannot be skipped yet";
    impl_->endShowing(ShowCompletionState::Skipped);
    return {};
}

// A click leaves the ad on screen, so it can be repeated, with one answer for each.
std::string SimulatedAdNetwork::click() {
    if (!impl_->showing) return "no ad is on screen";
    const Impl::Showing& showing = *impl_->showing;
    impl_->queue(showing.keepAlive, joined("OnNimboAdsShowClick", {showing.unit}),
                 [listener = showing.listener, unit = showing.unit] { listener->OnNimboAdsShowClick(unit); });
    return {};
}

std::string SimulatedAdNetwork::complete() {
    if (!impl_->showing) return "no ad is on screen";
    impl_->endShowing(ShowCompletionState::Completed);
    return {};
}

}  // namespace engine
