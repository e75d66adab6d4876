#include "frontend/window_presenter.h"

#include <SDL.h>

#include "frontend/audio_output.h"
#include "frontend/frontend.h"
#include "frontend/png_writer.h"
#include "frontend/screen.h"

namespace frontend {

namespace {

// Whether the user asked to quit since the last look: the close button, or Ctrl-C
// and SIGTERM, which SDL turns into the same event.
bool quitRequested() {
    SDL_PumpEvents();
    const bool quit = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
    // The rest is dropped: a script's run must not depend on where the mouse happens to be.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return quit;
}

}  // namespace

std::unique_ptr<WindowPresenter> WindowPresenter::open(const std::string& title, std::string& problem, Strings strings,
                                                       std::unique_ptr<AudioOutput> audio) {
    // The presenter keeps the pace itself; waiting for the display as well would hold frames twice.
    std::unique_ptr<Screen> screen = Screen::open({title, false}, problem);
    if (screen == nullptr) return nullptr;
    screen->useStrings(std::move(strings));
    return std::unique_ptr<WindowPresenter>(new WindowPresenter(std::move(screen), std::move(audio)));
}

WindowPresenter::WindowPresenter(std::unique_ptr<Screen> screen, std::unique_ptr<AudioOutput> audio)
    : screen_(std::move(screen)), audio_(std::move(audio)) {}

WindowPresenter::~WindowPresenter() {
    // A run that ended by its script is heard to its end; one the user stopped ends now.
    if (audio_ != nullptr && audioStarted_ && !quit_) audio_->drain();
}

void WindowPresenter::followInSound(engine::Engine& engine) {
    if (!audioStarted_) {
        // The sound keeps the script's clock, as the frames do, so that a recording of
        // it lines up with the run's frames however the machine keeps pace.
        audio_->followGameClock();
        // The engine takes over what already plays; frame 0's sounds are not lost.
        engine.setAudioBackend(audio_.get());
        audio_->start();
        audioStarted_ = true;
        audioStartTime_ = engine.realTime();
    }
    audio_->advanceClock(engine.realTime() - audioStartTime_);
}

bool WindowPresenter::present(engine::Engine& engine) {
    if (quitRequested()) {
        quit_ = true;
        return false;
    }
    if (audio_ != nullptr) followInSound(engine);
    screen_->draw(engine, idle_);
    screen_->show();
    drawn_ = true;
    keepPace(engine);
    return true;
}

void WindowPresenter::keepPace(const engine::Engine& engine) {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (startTicks_ == 0) {
        startTicks_ = now;
        startRealTime_ = engine.realTime();
        return;
    }
    const double elapsed = static_cast<double>(now - startTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
    const double ahead = engine.realTime() - startRealTime_ - elapsed;
    // A run that fell behind (a slow machine) catches up by not waiting, never by skipping frames.
    if (ahead > 0.001) SDL_Delay(static_cast<Uint32>(ahead * 1000));
}

std::string WindowPresenter::screenshot(const std::filesystem::path& file) {
    if (!drawn_) return "nothing has been drawn yet: run a frame before the screenshot";
    const RgbaImage image = screen_->capture();
    if (image.pixels.empty()) return std::string("cannot read the window's pixels: ") + SDL_GetError();
    return writePng(file, image);
}

std::unique_ptr<engine::Presenter> openWindowPresenter(const engine::Content& content, const WindowOptions& options,
                                                       std::string& problem, std::vector<std::string>& warnings) {
    std::optional<Strings> strings = playerStrings(content, options.language, problem);
    if (!strings) return nullptr;
    std::string noSound;
    std::unique_ptr<AudioOutput> audio = AudioOutput::open(content, noSound, warnings);
    if (audio == nullptr) warnings.push_back(noSound + "; running without sound");
    return WindowPresenter::open(options.title, problem, std::move(*strings), std::move(audio));
}

}  // namespace frontend
