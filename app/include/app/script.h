#pragma once

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/targets.h"
#include "engine/class_registry.h"
#include "engine/race.h"
#include "platform/ads.h"
#include "platform/color.h"

namespace app {

// The commands of a `garage run` script, checked before anything runs: numbers,
// error names, classes and fields are known to be good; targets and scene names
// still depend on the scene that is active when the command runs.

struct Start {
    std::optional<std::string> scene;  // none: build index 0
};
struct Frames {
    std::uint64_t count;
};
struct Seconds {
    double seconds;
};
struct Click {
    Target target;
};
struct Slide {
    Target target;
    float value;
};
struct AdInitFail {
    platform::InitializationError error;
    std::string message;
};
struct AdLoadFail {
    platform::LoadError error;
    std::string message;
};
struct AdShowFail {
    platform::ShowError error;
    std::string message;
};
enum class AdAction { Skip, Click, Complete };
struct AdAct {
    AdAction action;
};
struct Screenshot {
    std::string file;
};
struct ExpectActive {
    Target target;
    bool active;
};
struct ExpectScene {
    std::string name;
};
struct ExpectValue {
    const engine::ClassInfo* cls;
    const engine::GlobalInfo* value;
    std::string expected;
};
struct ExpectField {
    Target target;
    const engine::ClassInfo* cls;
    const engine::FieldInfo* field;
    std::string expected;
};
struct ExpectSpeed {
    float speed;
};
struct ExpectLog {
    std::string text;
};
struct ExpectNoLog {};
struct ExpectPlaying {
    Target target;
    bool playing;
};
struct ExpectClip {
    Target target;
    std::string clip;  // a clip name, or none
};
struct ExpectVolume {
    Target target;
    float volume;
};
struct ExpectMuted {
    Target target;
    bool muted;
};
struct ExpectColor {
    Target target;
    platform::Color color;
};

// Race players are 0 (row 1) and 1 (row 2) here; scripts write them 1 and 2.
struct PedalAct {
    int player;
    engine::Pedal pedal;
    bool down;  // hold; false: release
};
struct ExpectPosition {
    int player;
    float x;
    float y;
    float tolerance;  // metres either way, in x and in y
};
struct ExpectFinished {
    int player;
    bool finished;
};
struct ExpectWinner {
    int player;  // -1: none yet
};

using Action = std::variant<Start, Frames, Seconds, Click, Slide, AdInitFail, AdLoadFail, AdShowFail, AdAct, Screenshot,
                            ExpectActive, ExpectScene, ExpectValue, ExpectField, ExpectSpeed, ExpectLog, ExpectNoLog,
                            ExpectPlaying, ExpectClip, ExpectVolume, ExpectMuted, ExpectColor, PedalAct, ExpectPosition,
                            ExpectFinished, ExpectWinner>;

struct Command {
    int line;
    // Where the line is in the script's source; Script::text() gives it for messages.
    std::uint32_t offset;
    std::uint32_t length;
    Action action;
};

struct Script {
    std::string file;  // as messages name it
    std::string source;
    // In blocks: a long script never needs two copies of its commands at once.
    std::deque<Command> commands;

    // The command's words as written, without its comment.
    std::string text(const Command& command) const;
};

struct ParsedScript {
    Script script;
    // "FILE:LINE: what is wrong", for the first engine::limits::kScriptProblemsShown bad
    // lines; the others only counted, so that a script of bad lines cannot fill memory.
    std::vector<std::string> errors;
    std::size_t errorsNotShown = 0;
};

// Lines end at LF, CR LF or a lone CR.
// The words of one line: split at spaces and tabs, `"..."` keeps spaces (with \"
// and \\ inside), `#` at the start of a word ends the line. On a bad line the
// reason is stored in `problem` and the words are meaningless.
std::vector<std::string> splitWords(std::string_view line, std::string& problem);

// Frames of `step` that make up `seconds`; a whole number of frames within rounding
// error of it is not rounded up to one more. Counts beyond the 64-bit range are cut
// to its end.
std::uint64_t framesFor(double seconds, double step);

// `step` is the run's real seconds per frame: a `seconds` command that would take
// more frames than one command may run is refused with the others.
ParsedScript parseScript(std::string source, std::string file, const engine::ClassRegistry& classes,
                         double step = 1.0 / 60.0);

// A script's text, read with a bound so that a device or a huge file cannot fill
// memory: at most engine::limits::kScriptBytes. On a folder, an unreadable path or
// a longer text, `problem` says so and `text` is empty.
struct ScriptSource {
    std::string text;
    std::string problem;
};
ScriptSource readScriptSource(std::istream& in);
ScriptSource readScriptFile(const std::string& path);

}  // namespace app
