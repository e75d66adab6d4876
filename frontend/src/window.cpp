/*
 * Sets up a game in a window and hands it to the frame loop. playInWindow fills one WindowGame
 * step by step with screen, sound, engine, recorder, session and live content, and playFrames
 * takes it over. Missing strings, no window, an engine that does not start or a recording that
 * cannot be written end the attempt with kCannotStart, while missing sound or label text only
 * prints a message.
 */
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
    // Read before anything is printed, since output may change errno. It can be 0, as a stream may
    // fail without setting it.
    const int error = errno;
    std::cerr << "garage play: cannot write the recording " << file.string() << ": "
              << (error != 0 ? std::strerror(error) : "the write failed") << '\n';
    return kCannotStart;
}

// The game's log lines on standard output and engine errors on standard error, as
// `garage run` prints them.
class ConsoleSinks final : public engine::LogSink, public engine::ErrorSink {
public:
    // The flush of endl shows each line at once, even when the output goes to a pipe.
    void line(std::string_view text) override { std::cout << text << std::endl; }
    void error(std::string_view text) override { std::cerr << text << std::endl; }
};

// What a session in the window holds, made in this order and ended in the reverse.
struct WindowGame final : RunningGame {
    PlaySession& session() override { return *playSession; }
    SDL_Window& window() override { return screen->window(); }
    void beforeFrame() override { live->poll(); }
    int end() override {
        if (recorder == nullptr) return 0;
        recorder->finish();
        recording.close();
        // Tested only after close, because the last buffered bytes are written there and a full
        // disk may show no earlier.
        return recording ? 0 : cannotWriteRecording(recordFile);
    }

    std::unique_ptr<Screen> screen;
    // Made before the engine, which may still stop its players as it ends.
    std::unique_ptr<AudioOutput> audio;
    // Declared before the engine, which is given these sinks, so that they outlive it.
    ConsoleSinks sinks;
    std::unique_ptr<engine::Engine> engine;
    std::filesystem::path recordFile;
    // Declared before the recorder, which is built on this stream and so has to end first.
    std::ofstream recording;
    std::unique_ptr<SessionRecorder> recorder;
    std::unique_ptr<PlaySession> playSession;
    std::unique_ptr<LiveContent> live;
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
    // Each early return below destroys what the game holds so far, so no step needs a clean-up of
    // its own.
    auto game = std::make_unique<frontend::WindowGame>();
    game->screen = frontend::Screen::open({options.title}, problem);
    if (game->screen == nullptr) {
        std::cerr << "garage play: " << problem << '\n';
        return frontend::kCannotStart;
    }
    frontend::Screen& screen = *game->screen;
    if (const std::string text = screen.textProblem(); !text.empty())
        std::cerr << "garage play: " << text << "; labels are not drawn\n";

    screen.useStrings(std::move(*strings));
    game->audio = frontend::AudioOutput::open(content, problem, warnings);
    // Stays null without sound and is passed on like that to the engine and the live content; only
    // the start call below has to be guarded.
    frontend::AudioOutput* audio = game->audio.get();
    if (audio == nullptr) std::cerr << "garage play: " << problem << "; playing without sound\n";
    for (const std::string& warning : warnings) std::cerr << "garage play: " << warning << '\n';

    game->engine =
        std::make_unique<engine::Engine>(content, classes, engine::EngineOptions{options.platform, 1.0 / 60.0});
    engine::Engine& engine = *game->engine;
    // The sinks are attached before start, so that what the engine reports while starting is
    // printed too.
    engine.addLogSink(game->sinks);
    engine.setErrorSink(&game->sinks);
    engine.setAudioBackend(audio);
    if (!engine.start()) {
        std::cerr << "garage play: the game cannot start\n";
        return frontend::kCannotStart;
    }
    if (!options.record.empty()) {
        game->recordFile = options.record;
        // Opening empties the file, so this waits until the engine has started: a game that cannot
        // start leaves an earlier recording as it was.
        game->recording.open(options.record, std::ios::binary | std::ios::trunc);
        if (!game->recording) {
            std::cerr << "garage play: cannot write the recording " << options.record.string() << '\n';
            return frontend::kCannotStart;
        }
        game->recorder = std::make_unique<frontend::SessionRecorder>(game->recording, options.replayArguments);
        // Its first lines are written and flushed at once: a full disk shows before the session, not after.
        if (!game->recording) return frontend::cannotWriteRecording(options.record);
    }
    game->playSession = std::make_unique<frontend::PlaySession>(engine, screen, game->recorder.get());
    if (audio != nullptr) audio->start();
    game->live = std::make_unique<frontend::LiveContent>(content, classes, engine, audio, screen);
    // Only the pointer moves; the game stays where it is, so the references its parts hold to one
    // another remain good.
    return frontend::playFrames(std::move(game));
}
