#include "frontend/window_presenter.h"

#include "frontend/frontend.h"
#include "frontend/png_writer.h"
#include "frontend/screen.h"

namespace frontend {

std::unique_ptr<WindowPresenter> WindowPresenter::open(std::string& problem, Strings strings) {
    // A script runs as fast as it can draw; waiting for the display would only slow it.
    std::unique_ptr<Screen> screen = Screen::open({"garage run", false}, problem);
    if (screen == nullptr) return nullptr;
    screen->useStrings(std::move(strings));
    return std::unique_ptr<WindowPresenter>(new WindowPresenter(std::move(screen)));
}

WindowPresenter::WindowPresenter(std::unique_ptr<Screen> screen) : screen_(std::move(screen)) {}

WindowPresenter::~WindowPresenter() = default;

void WindowPresenter::present(engine::Engine& engine) {
    // Events are pumped so that the window stays responsive, and dropped: a script's
    // run must not depend on where the mouse happens to be.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    screen_->draw(engine, idle_);
    screen_->show();
    drawn_ = true;
}

std::string WindowPresenter::screenshot(const std::filesystem::path& file) {
    if (!drawn_) return "nothing has been drawn yet: run a frame before the screenshot";
    const RgbaImage image = screen_->capture();
    if (image.pixels.empty()) return std::string("cannot read the window's pixels: ") + SDL_GetError();
    return writePng(file, image);
}

std::unique_ptr<engine::Presenter> openWindowPresenter(const engine::Content& content, const WindowOptions& options,
                                                       std::string& problem, std::vector<std::string>& warnings) {
    std::optional<Strings> strings = playerStrings(content.folder(), options.language, problem, warnings);
    if (!strings) return nullptr;
    return WindowPresenter::open(problem, std::move(*strings));
}

}  // namespace frontend
