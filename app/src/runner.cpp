/*
 * Runs a parsed script, command by command, against one engine. Each command goes to the perform
 * overload for its type: inputs are queued in the engine, frames and seconds advance it, and
 * expectations compare its state as it stands between frames. The first command that does not pass
 * ends the run, and its result is what the caller gets. Meanwhile the engine calls back into the
 * Runner with log lines, errors and trace events; log lines also go to a window of lines that
 * expect log and expect no-log consult. The frames share one budget of work, counted in
 * object-frames over the whole run.
 */
#include "app/runner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string_view>
#include <typeindex>
#include <utility>

#include "app/log_window.h"
#include "engine/ad_network.h"
#include "engine/field_text.h"
#include "engine/scene_object.h"
#include "platform/audio.h"
#include "platform/widgets.h"

namespace app {

namespace {

std::string withQuotes(std::string_view text) {
    return '"' + std::string(text) + '"';
}

// How a command ended; `message` says why when it did not go through.
struct Outcome {
    // Passed by default, so that an empty initialiser is a success with no message.
    RunResult result = RunResult::Passed;
    std::string message;
};

Outcome passed() {
    return {};
}
// For a command that could not be carried out or an expectation that has nothing to look at, such
// as a target that does not resolve. A value that was found and differs goes through failed()
// instead, which gives the run a different result.
Outcome cannot(std::string message) {
    return {RunResult::CannotRun, std::move(message)};
}
Outcome failed(std::string_view expected, std::string_view found) {
    return {RunResult::ExpectationFailed, "expected " + std::string(expected) + ", found " + std::string(found)};
}
// Both texts are built by the caller before the test is looked at, also when it holds, so they
// must be obtainable in either case.
Outcome check(bool held, std::string_view expected, std::string_view found) {
    return held ? passed() : failed(expected, found);
}

// The engine is given references to this object as its sinks, so a Runner must stay where it was
// built; runScript keeps it on the stack for the length of the run. The sink interfaces are
// private bases, which leaves run() as the only way in from outside.
class Runner final : engine::LogSink, engine::TraceSink, engine::ErrorSink {
public:
    Runner(const engine::Content& content, const engine::ClassRegistry& classes, const RunOptions& options,
           std::ostream& out, std::ostream& err)
        : content_(content),
          options_(options),
          out_(out),
          err_(err),
          engine_(content, classes, {options.platform, options.step}) {
        // Registered in the constructor's body, when all members exist: a line logged from here on
        // can reach log_ and the streams.
        engine_.addLogSink(*this);
        engine_.setErrorSink(this);
        if (options.trace) engine_.setTraceSink(this);
    }

    RunResult run(const Script& script) {
        // Gathers the texts of all expect log commands, in script order, before the first command
        // runs, so that lines can be compared with expectations further down the script. The
        // vector holds pointers into the script's commands, which must not change during the run.
        for (const Command& command : script.commands)
            if (const auto* expect = std::get_if<ExpectLog>(&command.action)) expectedLines_.push_back(&expect->text);
        for (const Command& command : script.commands) {
            // The visitor needs a perform overload for every alternative of Action.
            const Outcome outcome = std::visit([this](const auto& action) { return perform(action); }, command.action);
            // Looked at before the outcome: when the user closes the window the run ends as
            // passed, and the commands after this one, expectations included, are not performed.
            if (quit_) {
                err_ << script.file << ':' << command.line << ": the window was closed; the run ends here\n";
                return RunResult::Passed;
            }
            if (outcome.result == RunResult::Passed) continue;
            // Brings out what the game printed before the failure, so that the message follows it
            // when both streams go to the same place.
            out_.flush();
            err_ << script.file << ':' << command.line << ": " << script.text(command) << ": "
                 << engine::shownText(outcome.message) << '\n';
            return outcome.result;
        }
        return RunResult::Passed;
    }

private:
    void line(std::string_view text) override {
        // With trace the line is not printed here, but log_ receives it either way, so expect log
        // works the same with and without trace.
        if (!options_.trace) out_ << text << '\n';
        log_.add(text);
    }
    void event(std::uint64_t frame, std::string_view text) override { out_ << frame << ' ' << text << '\n'; }
    // With trace, errors are events of the trace and go out in their place.
    void error(std::string_view text) override {
        if (!options_.trace) err_ << text << '\n';
    }

    // Dereferences without a check. parseScript refuses commands that need a started app before
    // start, and a start that fails ends the run, so the callers have an active scene.
    engine::Scene& scene() { return *engine_.activeScene(); }

    // What one frame adds to the run's work: the objects of its scene, and itself.
    std::uint64_t frameWork() { return scene().objects().size() + 1; }

    // Refused before the first frame when the scene as it stands would take the run past
    // its work limit, and at the frame that passes it when a scene loaded meanwhile is
    // larger.
    Outcome runFrames(std::uint64_t count) {
        const std::uint64_t limit = options_.objectFrames;
        const std::uint64_t work = frameWork();
        // Divides rather than multiplying count by work, which could overflow. With a limit of
        // 1000, 400 done and 9 objects, work is 10 and 600 / 10 allows 60 frames; 61 are refused
        // before any is run. The subtraction cannot wrap, because passing the limit ends the run,
        // and work is at least 1.
        if (count > (limit - workDone_) / work)
            return cannot(std::to_string(count) + " frames of " + std::to_string(work - 1) +
                          " objects would take the run past its limit of " + std::to_string(limit) +
                          " object-frames (" + std::to_string(workDone_) + " done before this command)");
        // Stops early once the presenter reports its window closed; run() then sees quit_ and ends
        // the script.
        for (std::uint64_t i = 0; i < count && !quit_; ++i) {
            engine_.runFrame();
            if (options_.presenter != nullptr) quit_ = !options_.presenter->present(engine_);
            // Measured again after each frame rather than taken from work above, since the frame
            // may have switched to a scene with another number of objects.
            workDone_ += frameWork();
            if (workDone_ > limit)
                return cannot("the run passed its limit of " + std::to_string(limit) + " object-frames at frame " +
                              std::to_string(engine_.frame()) + ", in scene " + scene().name());
        }
        return passed();
    }

    // The component of a widget or player type on TARGET's object.
    template <class Type>
    Type* componentOn(const Target& target, std::string_view what, std::string& problem) {
        // Two things can go wrong, each with its own text in problem: the target matches no
        // object, or the object has no such component. The result is null in both cases.
        const Found found = resolveTarget(scene(), target);
        if (found.object == nullptr) {
            problem = found.problem;
            return nullptr;
        }
        const engine::ComponentRecord* record = found.object->findByType(typeid(Type));
        Type* component = record == nullptr ? nullptr : dynamic_cast<Type*>(record->component.get());
        if (component == nullptr) problem = found.object->path() + " has no " + std::string(what);
        return component;
    }

    // Runs test only when the component exists, so the expectations built on it can take a
    // reference. A missing component is a command that cannot run, not a failed expectation.
    template <class Type, class Test>
    Outcome onComponent(const Target& target, std::string_view what, Test test) {
        std::string problem;
        Type* component = componentOn<Type>(target, what, problem);
        return component == nullptr ? cannot(problem) : test(*component);
    }

    // The object whose widget of type `widget` a user's input on TARGET reaches.
    Found inputTarget(const Target& target, std::type_index widget, std::string_view widgetName) {
        // The object returned is the one findWidgetObject settles on, so callers must use the
        // result and not resolve the target again. A target that does not resolve is passed on
        // with its own problem text.
        const Found found = resolveTarget(scene(), target);
        return found.object == nullptr ? found : findWidgetObject(*found.object, widget, widgetName);
    }

    Outcome perform(const Start& start) {
        // A negative index means the scene is not in the build list. A start without a name skips
        // this test and is stopped by the next one when the list is empty.
        if (start.scene && content_.buildIndexOf(*start.scene) < 0)
            return cannot("no scene named " + withQuotes(*start.scene) + " in the build list (" +
                          engine::sceneNamesText(content_.buildList()) + ")");
        if (content_.buildList().empty()) return cannot("the build list is empty");
        if (!engine_.start(start.scene)) return cannot("the engine refused to start");
        return passed();
    }

    Outcome perform(const Frames& frames) { return runFrames(frames.count); }

    // The parser used the same function to hold the command to its frame limit, so both must be
    // given the same step. At a step of 0.02, "seconds 0.51" is 25.5 steps and runs 26 frames.
    Outcome perform(const Seconds& seconds) { return runFrames(framesFor(seconds.seconds, options_.step)); }

    // A player cannot touch what an ad covers; a script that tries has lost track of the ad.
    std::string coveredProblem(const engine::SceneObject& object) {
        // An empty text means that nothing covers the object; click and slide test for that before
        // they queue anything.
        if (!engine_.adNetwork().covering()) return {};
        return object.path() + " is covered by the ad on screen: end it first (ad skip, ad complete)";
    }

    // Only queues the click. The script has to run at least one frame before an expectation can
    // see what it did.
    Outcome perform(const Click& click) {
        const Found found = inputTarget(click.target, typeid(platform::Button), "button");
        if (found.object == nullptr) return cannot(found.problem);
        if (std::string covered = coveredProblem(*found.object); !covered.empty()) return cannot(covered);
        engine_.queueClick(*found.object);
        return passed();
    }

    // Goes the way of a click, with the value handed over as the script gave it; no range is
    // checked here.
    Outcome perform(const Slide& slide) {
        const Found found = inputTarget(slide.target, typeid(platform::Slider), "slider");
        if (found.object == nullptr) return cannot(found.problem);
        if (std::string covered = coveredProblem(*found.object); !covered.empty()) return cannot(covered);
        engine_.queueSlide(*found.object, slide.value);
        return passed();
    }

    // The three failure commands prepare the ad network and touch no scene, which is why the
    // parser lets them come before start.
    Outcome perform(const AdInitFail& fail) {
        engine_.adNetwork().failNextInitialize(fail.error, fail.message);
        return passed();
    }
    Outcome perform(const AdLoadFail& fail) {
        engine_.adNetwork().failNextLoad(fail.error, fail.message);
        return passed();
    }
    Outcome perform(const AdShowFail& fail) {
        engine_.adNetwork().failNextShow(fail.error, fail.message);
        return passed();
    }

    Outcome perform(const AdAct& act) {
        engine::SimulatedAdNetwork& network = engine_.adNetwork();
        // The network answers with an empty text when it accepted the action and with the reason
        // when it did not; the reason becomes the command's message.
        const std::string reason = act.action == AdAction::Skip    ? network.skip()
                                   : act.action == AdAction::Click ? network.click()
                                                                   : network.complete();
        return reason.empty() ? passed() : cannot(reason);
    }

    // Skipping it headless would leave a script's author believing a picture was taken.
    Outcome perform(const Screenshot& screenshot) {
        if (options_.presenter == nullptr) return cannot("there is no window to capture: run with --window");
        const std::string reason = options_.presenter->screenshot(screenshot.file);
        return reason.empty() ? passed() : cannot(reason);
    }

    Outcome perform(const ExpectActive& expect) {
        const Found found = resolveTarget(scene(), expect.target);
        if (found.object == nullptr) return cannot(found.problem);
        const bool active = found.object->activeSelf();
        return check(active == expect.active, expect.active ? "active" : "inactive", active ? "active" : "inactive");
    }

    Outcome perform(const ExpectScene& expect) {
        const std::string& name = scene().name();
        return check(name == expect.name, "scene " + expect.name, "scene " + name);
    }

    // The parser has already found the value, and its address is read directly without a scene, so
    // this also works before start. The comparison goes by the value's kind; fieldText only words
    // the failure.
    Outcome perform(const ExpectValue& expect) {
        const engine::GlobalInfo& value = *expect.value;
        return check(engine::fieldEquals(value.kind, value.address, expect.expected), expect.expected,
                     engine::fieldText(value.kind, value.address));
    }

    Outcome perform(const ExpectField& expect) {
        const Found found = resolveTarget(scene(), expect.target);
        if (found.object == nullptr) return cannot(found.problem);
        // Class and field were checked by the parser, but whether this object carries such a
        // component is known only now, hence the separate message.
        const engine::ComponentRecord* record = found.object->findByClass(expect.cls->name);
        if (record == nullptr) return cannot(found.object->path() + " has no " + expect.cls->name);
        const engine::FieldInfo& field = *expect.field;
        const void* value = field.address(*record->component);
        return check(engine::fieldEquals(field.kind, value, expect.expected), expect.expected,
                     engine::fieldText(field.kind, value));
    }

    Outcome perform(const ExpectSpeed& expect) {
        const float speed = engine_.services().clock().timeScale();
        // Compared exactly, with no tolerance, as are the volume and color below. Only expect
        // position allows a margin.
        return check(speed == expect.speed, "speed " + engine::floatText(expect.speed),
                     "speed " + engine::floatText(speed));
    }

    Outcome perform(const ExpectLog& expect) {
        // takeMatch() is not told which text to look for: it goes by expectedLines_, so the expect
        // log commands must be performed in the order in which run() collected them. The text in
        // expect serves the message only.
        if (log_.takeMatch()) return passed();
        return failed("the log line " + withQuotes(expect.text), unmatchedText());
    }

    Outcome perform(const ExpectNoLog&) { return check(log_.unmatched() == 0, "nothing logged", unmatchedText()); }

    Outcome perform(const ExpectPlaying& expect) {
        return onComponent<platform::AudioSource>(expect.target, "audio player", [&](platform::AudioSource& player) {
            const bool playing = player.isPlaying();
            return check(playing == expect.playing, expect.playing ? "playing" : "not playing",
                         playing ? "playing" : "not playing");
        });
    }

    Outcome perform(const ExpectClip& expect) {
        return onComponent<platform::AudioSource>(expect.target, "audio player", [&](platform::AudioSource& player) {
            const std::string clip = engine::clipText(player.clip());
            return check(clip == expect.clip, "clip " + expect.clip, "clip " + clip);
        });
    }

    Outcome perform(const ExpectVolume& expect) {
        return onComponent<platform::AudioSource>(expect.target, "audio player", [&](platform::AudioSource& player) {
            const float volume = player.volume();
            return check(volume == expect.volume, "volume " + engine::floatText(expect.volume),
                         "volume " + engine::floatText(volume));
        });
    }

    Outcome perform(const ExpectMuted& expect) {
        return onComponent<platform::AudioSource>(expect.target, "audio player", [&](platform::AudioSource& player) {
            const bool muted = player.mute();
            return check(muted == expect.muted, expect.muted ? "muted" : "unmuted", muted ? "muted" : "unmuted");
        });
    }

    Outcome perform(const ExpectColor& expect) {
        return onComponent<platform::Image>(expect.target, "image", [&](platform::Image& image) {
            const platform::Color color = image.color();
            return check(color == expect.color, "color " + engine::colorText(expect.color),
                         "color " + engine::colorText(color));
        });
    }

    // Pedals go in as a player's would: queued for the next frame.
    Outcome perform(const PedalAct& act) {
        engine_.queuePedal(act.player, act.pedal, act.down);
        return passed();
    }

    // Returns null when the player has no car, as outside a race. The pointer goes into the race's
    // own list, so use it within the command and do not keep it across frames.
    const engine::RaceCar* carOf(int player) {
        for (const engine::RaceCar& car : engine_.race().cars)
            if (car.player == player) return &car;
        return nullptr;
    }

    // Players are counted from 0 inside and from 1 in scripts and messages: player 0 is shown as
    // "player 1".
    static std::string playerText(int player) { return "player " + std::to_string(player + 1); }

    Outcome perform(const ExpectPosition& expect) {
        const std::string wanted = "the car of " + playerText(expect.player) + " at x " + engine::floatText(expect.x) +
                                   ", y " + engine::floatText(expect.y) + " within " +
                                   engine::floatText(expect.tolerance);
        const engine::RaceCar* car = carOf(expect.player);
        // A missing car fails the expectation rather than stopping the script as impossible, so it
        // counts as a difference in the game.
        if (car == nullptr) return failed(wanted, "no car of " + playerText(expect.player) + " in a race");
        // Where the last step left it: what every build must agree on to the bit.
        const engine::Pose& at = car->chassis.current;
        // The tolerance applies to each axis by itself and includes its edge. Around x 10, y 2
        // with 0.5, the point x 10.5, y 1.5 still passes; a tolerance of 0 asks for the exact
        // position.
        const bool near =
            std::abs(at.x - expect.x) <= expect.tolerance && std::abs(at.y - expect.y) <= expect.tolerance;
        return check(near, wanted, "x " + engine::floatText(at.x) + ", y " + engine::floatText(at.y));
    }

    Outcome perform(const ExpectFinished& expect) {
        const engine::RaceCar* car = carOf(expect.player);
        const bool finished = car != nullptr && car->finished;
        const std::string wanted = playerText(expect.player) + (expect.finished ? " finished" : " not finished");
        // Without a car "not-finished" fails as well: the command asks about a car that is in the
        // race and has not arrived.
        if (car == nullptr) return failed(wanted, "no car of " + playerText(expect.player) + " in a race");
        return check(finished == expect.finished, wanted,
                     finished ? playerText(expect.player) + " finished in " + engine::doubleText(car->time) + " s"
                              : playerText(expect.player) + " not finished");
    }

    // The script's "none" arrives as -1 and is compared like any player, so the race has to hold
    // -1 while nobody has won.
    Outcome perform(const ExpectWinner& expect) {
        const int winner = engine_.race().winner;
        const auto text = [](int player) {
            return player < 0 ? std::string("no winner") : "winner " + playerText(player);
        };
        return check(winner == expect.player, text(expect.player), text(winner));
    }

    // What was logged after the last matched line, as a failure shows it.
    std::string unmatchedText() const {
        // The log window may hand back fewer lines than it counted. With 5 unmatched and 3
        // returned, the text gives the count of 5, quotes those 3 and ends in ", ...".
        if (log_.unmatched() == 0) return "nothing logged after the line the last expect log matched";
        std::string text = std::to_string(log_.unmatched()) + " line(s) after it: ";
        const std::vector<std::string_view> shown = log_.firstUnmatched();
        for (std::size_t i = 0; i < shown.size(); ++i) text += (i == 0 ? "" : ", ") + withQuotes(shown[i]);
        if (log_.unmatched() > shown.size()) text += ", ...";
        return text;
    }

    const engine::Content& content_;
    // Only references are held to content, options and streams; they belong to the caller and must
    // outlive the Runner.
    const RunOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    // Before the engine: it may still log while it winds its scene down.
    std::vector<const std::string*> expectedLines_;
    LogWindow log_{expectedLines_};
    bool quit_ = false;           // the user closed the presenter's window
    std::uint64_t workDone_ = 0;  // object-frames run so far
    // Last on purpose: members are destroyed in reverse order, so the engine goes first, while the
    // log and the streams it reports to are still there.
    engine::Engine engine_;
};

}  // namespace

RunResult runScript(const Script& script, const engine::Content& content, const engine::ClassRegistry& classes,
                    const RunOptions& options, std::ostream& out, std::ostream& err) {
    // A new Runner for each call, so the engine, the log and the count of work start afresh.
    Runner runner(content, classes, options, out, err);
    return runner.run(script);
}

}  // namespace app
