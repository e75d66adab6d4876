#pragma once

#include <memory>
#include <vector>

#include "engine/content.h"
#include "engine/engine.h"
#include "frontend/audio_output.h"
#include "frontend/content_watcher.h"
#include "frontend/screen.h"

namespace frontend {

// Scene files edited while the game runs reach the next scene load; a bad edit is
// shown in the window with check's message, and the last good content stays.
class LiveContent {
public:
    // `audio` may be none: a game without sound.
    LiveContent(const engine::Content& content, const engine::ClassRegistry& classes, engine::Engine& engine,
                AudioOutput* audio, Screen& screen);

    // Looks for edits (at most every half second of the engine's real time).
    void poll();

private:
    ContentWatcher watcher_;
    engine::Engine& engine_;
    AudioOutput* audio_;
    Screen& screen_;
    // Every content stays: the running scene and its sounds still point into the older ones.
    std::vector<std::unique_ptr<engine::Content>> contents_;
};

}  // namespace frontend
