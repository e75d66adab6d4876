/*
 * Writes a played session as a script, one command to a line. Each event first writes the frames
 * counted since the previous one, so the replay keeps the same spacing; finish does this for the
 * frames after the last event.
 */
#include "frontend/session_recorder.h"

#include "engine/field_text.h"

namespace frontend {

std::string scriptWord(std::string_view text) {
    // Menu/Play stays bare, while Main Menu is quoted for its space, as is any text that shownText
    // would alter.
    const bool plain = !text.empty() && text.find_first_of(" \t\"#\\") == std::string_view::npos;
    return plain && engine::shownText(text) == text ? std::string(text) : engine::scriptQuoted(text);
}

// The stream is held by reference and must outlive the recorder.
SessionRecorder::SessionRecorder(std::ostream& out, std::string_view replayArguments) : out_(out) {
    line("# A session recorded by garage play; replay it with:");
    line("#   garage run " + std::string(replayArguments) + " THIS_FILE");
    line("start");
}

void SessionRecorder::click(const engine::SceneObject& object) {
    flushFrames();
    line("click " + scriptWord(object.path()));
}

void SessionRecorder::slide(const engine::SceneObject& object, float value) {
    flushFrames();
    line("slide " + scriptWord(object.path()) + ' ' + engine::floatText(value));
}

void SessionRecorder::pedal(int player, engine::Pedal pedal, bool down) {
    flushFrames();
    // Players count from 0 here and from 1 in the script: player 0 pressing the gas gives "hold 1
    // gas".
    line(std::string(down ? "hold " : "release ") + std::to_string(player + 1) +
         (pedal == engine::Pedal::Gas ? " gas" : " brake"));
}

void SessionRecorder::adAction(std::string_view action) {
    flushFrames();
    line("ad " + std::string(action));
}

void SessionRecorder::note(std::string_view text) {
    flushFrames();
    line("# " + std::string(text));
}

void SessionRecorder::finish() {
    flushFrames();
}

void SessionRecorder::flushFrames() {
    // Events within the same frame follow each other with no frames line between them.
    if (frames_ == 0) return;
    line("frames " + std::to_string(frames_));
    frames_ = 0;
}

void SessionRecorder::line(const std::string& text) {
    out_ << text << '\n';
    // Flushed at each line, so a session that ends abruptly still leaves its script up to there.
    out_.flush();
}

}  // namespace frontend
