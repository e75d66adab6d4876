#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/targets.h"
#include "engine/class_registry.h"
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

using Action = std::variant<Start, Frames, Seconds, Click, Slide, AdInitFail, AdLoadFail, AdShowFail, AdAct, Screenshot,
                            ExpectActive, ExpectScene, ExpectValue, ExpectField, ExpectSpeed, ExpectLog, ExpectNoLog,
                            ExpectPlaying, ExpectClip, ExpectVolume, ExpectMuted, ExpectColor>;

struct Command {
    int line;
    std::string text;  // the line as written, without its comment, for messages
    Action action;
};

struct Script {
    std::string file;  // as messages name it
    std::vector<Command> commands;
};

struct ParsedScript {
    Script script;
    std::vector<std::string> errors;  // "FILE:LINE: what is wrong", every bad line
};

// The words of one line: split at spaces and tabs, `"..."` keeps spaces (with \"
// and \\ inside), `#` at the start of a word ends the line. On a bad line the
// reason is stored in `problem` and the words are meaningless.
std::vector<std::string> splitWords(std::string_view line, std::string& problem);

ParsedScript parseScript(std::string_view source, std::string file, const engine::ClassRegistry& classes);

}  // namespace app
