#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/race.h"
#include "engine/scene_object.h"

namespace frontend {

// Writes a played session as a `garage run` script that replays it headless: the
// start, then each input in the order the player gave it, with the frames that ran
// between. Frames of a recorded session take the runner's fixed step, so the
// replay meets every press at the same frame and shows the same trace. Keys and
// buttons that did something appear as what they did (a click, an ad action), led
// by a comment that names the key. Each line is flushed as it is written, so that a
// session that ends abruptly still leaves its script.
class SessionRecorder {
public:
    // `replayArguments`: what `garage run` needs besides the script, for the header.
    SessionRecorder(std::ostream& out, std::string_view replayArguments);

    void frame() { ++frames_; }
    void click(const engine::SceneObject& object);
    void slide(const engine::SceneObject& object, float value);
    // A player's pedal pressed (down) or let go: `hold 1 gas`, `release 2 brake`.
    void pedal(int player, engine::Pedal pedal, bool down);
    // "skip" or "click", as the script's `ad` command spells them.
    void adAction(std::string_view action);
    // What the player pressed, as a comment before the input it caused.
    void note(std::string_view text);
    // The frames since the last input; call it as the session ends.
    void finish();

private:
    void line(const std::string& text);
    void flushFrames();

    std::ostream& out_;
    std::uint64_t frames_ = 0;
};

// A target as the script reads it: the object's path, quoted when it must be.
std::string scriptWord(std::string_view text);

}  // namespace frontend
