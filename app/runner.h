#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/script.h"
#include "engine/engine.h"

namespace app {

// What a window adds to a run: it shows each frame and can capture it. Headless
// runs have none; then `frames N` is nothing but N engine frames.
class Presenter {
public:
    // After every frame the runner runs. False once the user has asked to quit (the
    // close button, Ctrl-C, SIGTERM): the run then ends, as a passed one.
    virtual bool present(engine::Engine& engine) = 0;
    // Writes what the window shows as PNG; the reason when it cannot, else "".
    virtual std::string screenshot(const std::filesystem::path& file) = 0;

protected:
    ~Presenter() = default;
};

struct RunOptions {
    platform::RuntimePlatform platform = engine::hostPlatform();
    double step = 1.0 / 60.0;  // real seconds per frame
    // One line per event on `out`, each led by its frame number, in place of the log's lines.
    bool trace = false;
    Presenter* presenter = nullptr;
};

// The exit status of `garage run`.
enum class RunResult {
    Passed = 0,             // every command ran, every expectation held
    ExpectationFailed = 1,  // stopped at the first expectation that did not hold
    CannotRun = 2,          // stopped at a command that cannot be done (an unknown target, say)
};

// Runs the script on a new engine. The log's lines (or, with trace, the events)
// go to `out`; engine errors and the reason the run stopped go to `err`, the
// latter as "FILE:LINE: command: what".
RunResult runScript(const Script& script, const engine::Content& content, const platform::ClassRegistry& classes,
                    const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
