#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/presenter.h"
#include "frontend/pointer.h"
#include "frontend/strings.h"

namespace frontend {

class Screen;

// A window for scripted runs (`garage run --window`): it shows every frame the
// script runs and writes screenshots of it. Input is the script's alone.
class WindowPresenter final : public engine::Presenter {
public:
    // None, with the reason in `problem`, when no window can be opened.
    static std::unique_ptr<WindowPresenter> open(std::string& problem, Strings strings);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    void present(engine::Engine& engine) override;
    // The last frame presented; a screenshot before any frame has nothing to show.
    std::string screenshot(const std::filesystem::path& file) override;

private:
    explicit WindowPresenter(std::unique_ptr<Screen> screen);

    std::unique_ptr<Screen> screen_;
    Pointer idle_;
    bool drawn_ = false;
};

}  // namespace frontend
