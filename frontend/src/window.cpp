#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/engine.h"
#include "frontend/audio_output.h"
#include "frontend/frame_loop.h"
#include "frontend/frontend.h"
#include "frontend/live_content.h"
#include "frontend/play_session.h"
#include "frontend/screen.h"
#include "frontend/session_recorder.h"

namespace frontend {

namespace {

constexpr int kCannotStart = 2;

// A session whose recording was lost is no success: the player asked for the script.
int cannotWriteRecording(const std::filesystem::path& file) {
    const int error = errno;
    std::cerr << "garage play: cannot write the recording " << file.string() << ": "
              << (error != 0 ? std::strerror(error) : "the write failed") << '\n';
    return kCannotStart;
}

// The game's log lines on standard output and engine errors on standard error, as
// `garage run` prints them.
class ConsoleSinks final : public engine::LogSink, public engine::ErrorSink {
public:
    void line(std::string_view text) override { std::cout << text << std::endl; }
    void error(std::string_view text) override { std::cerr << text << std::endl; }
};

}  // namespace

}  // namespace frontend

int frontend::playInWindow(const engine::Content& content, const engine::ClassRegistry& classes,
                           const WindowOptions& options) {
    std::string problem;
    std::vector<std::string> warnings;
    std::optional<frontend::Strings> strings = frontend::playerStrings(content, options.language, problem);
    if (!strings) {
        std::cerr << "garage play: " << problem << '\n';
        return frontend::kCannotStart;
    }
    std::unique_ptr<frontend::Screen> screen = frontend::Screen::open({options.title}, problem);
    if (screen == nullptr) {
        std::cerr << "garage play: " << problem << '\n';
        return frontend::kCannotStart;
    }
    if (const std::string text = screen->textProblem(); !text.empty())
        std::cerr << "garage play: " << text << "; labels are not drawn\n";

    screen->useStrings(std::move(*strings));
    // Made before the engine, which may still stop its players as it ends.
    std::unique_ptr<frontend::AudioOutput> audio = frontend::AudioOutput::open(content, problem, warnings);
    if (audio == nullptr) std::cerr << "garage play: " << problem << "; playing without sound\n";
    for (const std::string& warning : warnings) std::cerr << "garage play: " << warning << '\n';

    frontend::ConsoleSinks sinks;
    engine::Engine engine(content, classes, {options.platform, 1.0 / 60.0});
    engine.addLogSink(sinks);
    engine.setErrorSink(&sinks);
    engine.setAudioBackend(audio.get());
    if (!engine.start()) {
        std::cerr << "garage play: the game cannot start\n";
        return frontend::kCannotStart;
    }
    std::ofstream recording;
    std::unique_ptr<frontend::SessionRecorder> recorder;
    if (!options.record.empty()) {
        recording.open(options.record, std::ios::binary | std::ios::trunc);
        if (!recording) {
            std::cerr << "garage play: cannot write the recording " << options.record.string() << '\n';
            return frontend::kCannotStart;
        }
        recorder = std::make_unique<frontend::SessionRecorder>(recording, options.replayArguments);
        // Its first lines are written and flushed at once: a full disk shows before the session, not after.
        if (!recording) return frontend::cannotWriteRecording(options.record);
    }
    frontend::PlaySession session(engine, *screen, recorder.get());
    if (audio != nullptr) audio->start();
    frontend::LiveContent live(content, classes, engine, audio.get(), *screen);
    frontend::playFrames(session, screen->window(), [&live] { live.poll(); });
    if (recorder != nullptr) {
        recorder->finish();
        recording.close();
        if (!recording) return frontend::cannotWriteRecording(options.record);
    }
    return 0;
}
