#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/presenter.h"
#include "frontend/pointer.h"
#include "frontend/strings.h"

namespace frontend {

class AudioOutput;
class Screen;

// A window for scripted runs (`garage run --window`): it shows every frame the
// script runs, at the pace of the script's own clock, so that what the window shows
// and the speakers play is what a player would see and hear, and writes screenshots
// of it. The sound follows the script's clock to the sample, not the wall clock. Input is the script's alone; only a
// request to quit is taken from the user. This header keeps SDL out of sight, so that app/ can include it without SDL's
// headers.
class WindowPresenter final : public engine::Presenter {
public:
    // None, with the reason in `problem`, when no window can be opened.
    // `audio`, when there is one, plays the run's sound from its first frame on.
    static std::unique_ptr<WindowPresenter> open(const std::string& title, std::string& problem, Strings strings,
                                                 std::unique_ptr<AudioOutput> audio = nullptr);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    bool present(engine::Engine& engine) override;
    // The last frame presented; a screenshot before any frame has nothing to show.
    std::string screenshot(const std::filesystem::path& file) override;

private:
    WindowPresenter(std::unique_ptr<Screen> screen, std::unique_ptr<AudioOutput> audio);
    // Holds the frame until the wall clock has caught up with the engine's real time.
    void keepPace(const engine::Engine& engine);
    // Lets the sound play up to the engine's real time, starting it at the first frame.
    void followInSound(engine::Engine& engine);

    std::unique_ptr<Screen> screen_;
    // The presenter outlives the run's engine, as the engine's audio backend must.
    std::unique_ptr<AudioOutput> audio_;
    bool audioStarted_ = false;
    double audioStartTime_ = 0;  // the engine's real time when the sound started
    bool quit_ = false;          // the user asked to quit
    Pointers idle_;
    bool drawn_ = false;
    std::uint64_t startTicks_ = 0;  // the wall clock at the first frame
    double startRealTime_ = 0;      // the engine's real time then
};

}  // namespace frontend
