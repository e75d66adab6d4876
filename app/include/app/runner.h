#pragma once

#include <iosfwd>
#include <string>

#include "app/script.h"
#include "engine/engine.h"
#include "engine/limits.h"
#include "engine/presenter.h"

namespace app {

struct RunOptions {
    platform::RuntimePlatform platform = engine::hostPlatform();
    double step = 1.0 / 60.0;  // real seconds per frame
    // One line per event on `out`, each led by its frame number, in place of the log's lines.
    bool trace = false;
    engine::Presenter* presenter = nullptr;
    // The work the run may ask for; tests show the refusal with a smaller one.
    std::uint64_t objectFrames = engine::limits::kObjectFramesPerRun;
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
RunResult runScript(const Script& script, const engine::Content& content, const engine::ClassRegistry& classes,
                    const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
