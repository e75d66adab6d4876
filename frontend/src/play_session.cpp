#include "frontend/play_session.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "engine/ad_network.h"
#include "frontend/picture_folder.h"
#include "frontend/png_writer.h"

namespace frontend {

namespace {

// The shipped content's names for what keys reach directly: the garage's level
// buttons, its rows' step buttons, and a level's menu button in either variant.
constexpr std::array kLevelButtons = {"Level1", "Level2", "Level3"};
constexpr std::array kBackButtons = {"menuBtnAds", "menuBtn"};
struct RowButtons {
    std::string_view down, up;
};
constexpr std::array kRows = {RowButtons{"Row1Down", "Row1Up"}, RowButtons{"Row2Down", "Row2Up"}};

// A slider moves by a tenth of its range per key press.
constexpr float kSliderKeyStep = 0.1f;

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

const RowButtons* rowOf(std::string_view name) {
    for (const RowButtons& row : kRows)
        if (row.down == name || row.up == name) return &row;
    return nullptr;
}

}  // namespace

PlaySession::PlaySession(engine::Engine& engine, Screen& screen, SessionRecorder* recorder)
    : engine_(engine),
      screen_(screen),
      recorder_(recorder),
      arrow_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)),
      hand_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND)) {
    // Controllers are a nicety: without the subsystem the game plays on with the rest.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::cerr << "garage play: no game controllers: " << SDL_GetError() << '\n';
}

PlaySession::~PlaySession() {
    for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(hand_);
    SDL_FreeCursor(arrow_);
}

bool PlaySession::step(double realStep) {
    handleQueued();
    if (!running_) return false;
    showCursor();
    if (outOfSight()) {
        draw();
        return true;
    }
    if (recorder_ != nullptr) {
        engine_.runFrame();
        recorder_->frame();
    } else {
        engine_.runFrame(std::min(realStep, kLongestStep));
    }
    draw();
    return true;
}

bool PlaySession::wait() {
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) return running_;
    if (const engine::Scene* scene = engine_.activeScene()) collectVisuals(*scene, visuals_);
    handle(event);
    handleQueued();
    if (running_ && !minimised_) draw();
    return running_;
}

void PlaySession::handleQueued() {
    // The objects under the pointer as they are now: no frame runs while events are handled.
    if (const engine::Scene* scene = engine_.activeScene()) collectVisuals(*scene, visuals_);
    SDL_Event event;
    while (running_ && SDL_PollEvent(&event) != 0) handle(event);
}

void PlaySession::draw() {
    const bool wasCovered = screen_.ad().covering();
    const Visual* focused = focus_.focused(visuals_);
    const Overlay* overlay = quitQuestion_.isOpen() ? static_cast<const Overlay*>(&quitQuestion_)
                             : helpShown_           ? &help_
                                                    : nullptr;
    screen_.draw(engine_, pointers_, {focused != nullptr ? focused->object : nullptr, overlay});
    // A button held as the ad appeared must not click once the ad has gone.
    if (screen_.ad().covering() && !wasCovered) pointers_.cancel();
    screen_.show();
}

void PlaySession::click(engine::SceneObject& object) {
    if (recorder_ != nullptr) recorder_->click(object);
    engine_.queueClick(object);
}

void PlaySession::slide(engine::SceneObject& object, float value) {
    if (recorder_ != nullptr) recorder_->slide(object, value);
    engine_.queueSlide(object, value);
}

void PlaySession::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: running_ = false; break;
        case SDL_KEYDOWN: key(event.key); break;
        case SDL_MOUSEMOTION:
            // A finger comes as its own events too; the mouse events SDL makes of it would count it twice.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                const SDL_FPoint at = screen_.toScreen(event.motion.x, event.motion.y);
                pointerAt(PointerId::mouse(), at.x, at.y, Touch::Move);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: mouseButton(event.button); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: finger(event.tfinger); break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
                controllers_.push_back(controller);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(controllers_, [&](SDL_GameController* controller) {
                const bool gone =
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == event.cdevice.which;
                if (gone) SDL_GameControllerClose(controller);
                return gone;
            });
            break;
        case SDL_CONTROLLERBUTTONDOWN: controllerButton(event.cbutton.button); break;
        case SDL_WINDOWEVENT: window(event.window); break;
        default: break;
    }
}

void PlaySession::window(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_LEAVE: pointers_.leave(); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN: screen_.invalidate(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: setOutOfSight(false, minimised_); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: setOutOfSight(true, false); break;
        case SDL_WINDOWEVENT_MINIMIZED: setOutOfSight(focused_, true); break;
        case SDL_WINDOWEVENT_RESTORED:
            setOutOfSight(focused_, false);
            screen_.invalidate();
            break;
        default: break;
    }
}

void PlaySession::setOutOfSight(bool focused, bool minimised) {
    focused_ = focused;
    minimised_ = minimised;
    engine_.setInBackground(outOfSight());
}

void PlaySession::mouseButton(const SDL_MouseButtonEvent& event) {
    if (event.button != SDL_BUTTON_LEFT || event.which == SDL_TOUCH_MOUSEID) return;
    const SDL_FPoint at = screen_.toScreen(event.x, event.y);
    pointerAt(PointerId::mouse(), at.x, at.y, event.type == SDL_MOUSEBUTTONDOWN ? Touch::Press : Touch::Release);
}

// A finger's place comes as a fraction of the window; its number is its own while it touches.
void PlaySession::finger(const SDL_TouchFingerEvent& event) {
    int width = 0, height = 0;
    SDL_GetWindowSize(&screen_.window(), &width, &height);
    const SDL_FPoint at = screen_.toScreen(static_cast<int>(event.x * static_cast<float>(width)),
                                           static_cast<int>(event.y * static_cast<float>(height)));
    const Touch touch = event.type == SDL_FINGERDOWN ? Touch::Press
                        : event.type == SDL_FINGERUP ? Touch::Release
                                                     : Touch::Move;
    pointerAt(PointerId::finger(event.fingerId), at.x, at.y, touch);
}

// One place for a press, a release or a move, whatever made it: the topmost of
// the quit question, the help panel, the ad and the game takes it.
void PlaySession::pointerAt(PointerId id, float x, float y, Touch touch) {
    const bool down = touch == Touch::Press;
    if (quitQuestion_.isOpen()) {
        if (!down) return;
        const QuitQuestion::Answer answer = quitQuestion_.at(x, y);
        if (answer == QuitQuestion::Answer::Quit) running_ = false;
        if (answer == QuitQuestion::Answer::Stay) quitQuestion_.close();
        return;
    }
    if (helpShown_) {
        if (down) helpShown_ = false;
        return;
    }
    if (screen_.ad().covering()) {
        if (touch == Touch::Move) screen_.ad().hover(x, y);
        if (down) adPress(screen_.ad().press(x, y), "");
        return;
    }
    switch (touch) {
        case Touch::Move: pointers_.move(id, x, y, visuals_, *this); break;
        case Touch::Press: pointers_.press(id, x, y, visuals_, *this); break;
        case Touch::Release: pointers_.release(id, x, y, visuals_, *this); break;
    }
}

void PlaySession::key(const SDL_KeyboardEvent& event) {
    const SDL_Keycode key = event.keysym.sym;
    const bool shift = (event.keysym.mod & KMOD_SHIFT) != 0;
    // Held keys repeat where repeating makes sense: moving the focus and sliding.
    const bool repeatable =
        key == SDLK_TAB || key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN;
    if (event.repeat != 0 && !repeatable) return;
    const std::string how = std::string("key ") + SDL_GetKeyName(key);
    switch (key) {
        case SDLK_F1: helpShown_ = !helpShown_; return;
        case SDLK_F11: toggleFullscreen(); return;
        case SDLK_F12: saveScreenshot(); return;
        case SDLK_TAB:
            if (quitQuestion_.isOpen())
                quitQuestion_.toggleFocus();
            else
                focus_.step(visuals_, !shift);
            return;
        case SDLK_LEFT: navigate(Direction::Left, how); return;
        case SDLK_RIGHT: navigate(Direction::Right, how); return;
        case SDLK_UP: navigate(Direction::Up, how); return;
        case SDLK_DOWN: navigate(Direction::Down, how); return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE: activate(how); return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: back(how); return;
        case SDLK_1:
        case SDLK_KP_1: startLevel(1, how); return;
        case SDLK_2:
        case SDLK_KP_2: startLevel(2, how); return;
        case SDLK_3:
        case SDLK_KP_3: startLevel(3, how); return;
        default: return;
    }
}

void PlaySession::controllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: navigate(Direction::Left, "controller left"); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: navigate(Direction::Right, "controller right"); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: navigate(Direction::Up, "controller up"); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: navigate(Direction::Down, "controller down"); break;
        case SDL_CONTROLLER_BUTTON_A: activate("controller A"); break;
        case SDL_CONTROLLER_BUTTON_B: back("controller B"); break;
        case SDL_CONTROLLER_BUTTON_BACK: helpShown_ = !helpShown_; break;
        default: break;
    }
}

void PlaySession::navigate(Direction direction, std::string_view how) {
    if (quitQuestion_.isOpen()) {
        if (direction == Direction::Left || direction == Direction::Right) quitQuestion_.toggleFocus();
        return;
    }
    if (screen_.ad().covering()) return;
    const bool sideways = direction == Direction::Left || direction == Direction::Right;
    const float sign = direction == Direction::Right ? 1.0f : -1.0f;
    if (const Visual* focused = focus_.focused(visuals_); focused != nullptr && sideways) {
        if (const RowButtons* row = rowOf(focused->object->name())) {
            clickNamed(direction == Direction::Right ? row->up : row->down, how);
            return;
        }
        if (focused->slider != nullptr) {
            stepSlider(*focused->object, *focused->slider, sign, how);
            return;
        }
    }
    focus_.move(visuals_, direction);
}

void PlaySession::activate(std::string_view how) {
    if (quitQuestion_.isOpen()) {
        if (quitQuestion_.focusedAnswer() == QuitQuestion::Answer::Quit)
            running_ = false;
        else
            quitQuestion_.close();
        return;
    }
    if (helpShown_) {
        helpShown_ = false;
        return;
    }
    if (screen_.ad().covering()) return;
    const Visual* focused = focus_.focused(visuals_);
    if (focused == nullptr || !focused->button) return;
    if (recorder_ != nullptr) recorder_->note(how);
    click(*focused->object);
}

void PlaySession::back(std::string_view how) {
    if (quitQuestion_.isOpen()) return quitQuestion_.close();
    if (helpShown_) {
        helpShown_ = false;
        return;
    }
    // On a phone the back button skips an ad only once the ad may be skipped.
    if (screen_.ad().covering()) {
        if (screen_.ad().skippable()) adPress(AdOverlay::Press::Skip, how);
        return;
    }
    // In a level: whichever menu button is live, so the ad rule holds for the back button too.
    for (const char* name : kBackButtons)
        if (clickNamed(name, how)) return;
    quitQuestion_.open();
}

void PlaySession::startLevel(int number, std::string_view how) {
    if (quitQuestion_.isOpen() || helpShown_ || screen_.ad().covering()) return;
    clickNamed(kLevelButtons[static_cast<std::size_t>(number - 1)], how);
}

void PlaySession::adPress(AdOverlay::Press press, std::string_view how) {
    if (press == AdOverlay::Press::None) return;
    engine::SimulatedAdNetwork& network = engine_.adNetwork();
    const bool skip = press == AdOverlay::Press::Skip;
    if (!(skip ? network.skip() : network.click()).empty()) return;
    if (!skip) screen_.ad().clicked();
    if (recorder_ == nullptr) return;
    if (!how.empty()) recorder_->note(how);
    recorder_->adAction(skip ? "skip" : "click");
}

bool PlaySession::clickNamed(std::string_view name, std::string_view how) {
    engine::Scene* scene = engine_.activeScene();
    engine::SceneObject* object = scene != nullptr ? scene->find(name) : nullptr;
    if (object == nullptr || !object->live() || object->findByType(typeid(engine::ButtonWidget)) == nullptr)
        return false;
    if (recorder_ != nullptr) recorder_->note(how);
    click(*object);
    return true;
}

void PlaySession::stepSlider(engine::SceneObject& object, const engine::SliderWidget& slider, float direction,
                             std::string_view how) {
    const float range = slider.maxValue() - slider.minValue();
    const float value = std::clamp(slider.value() + direction * kSliderKeyStep * range, slider.minValue(),
                                   std::max(slider.minValue(), slider.maxValue()));
    if (recorder_ != nullptr) recorder_->note(how);
    slide(object, value);
}

void PlaySession::toggleFullscreen() {
    SDL_Window& window = screen_.window();
    const bool full = (SDL_GetWindowFlags(&window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(&window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void PlaySession::showCursor() {
    const bool hand = pointers_.mouseOverWidget() && !screen_.ad().covering();
    if (hand == handShown_) return;
    handShown_ = hand;
    if (SDL_Cursor* cursor = hand ? hand_ : arrow_) SDL_SetCursor(cursor);
}

void PlaySession::saveScreenshot() {
    const std::optional<std::filesystem::path> folder = picturesFolder(processEnvironment);
    if (!folder) {
        std::cerr << "garage play: no pictures folder: HOME is not set\n";
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error) {
        std::cerr << "garage play: cannot make the folder " << folder->string() << ": " << error.message() << '\n';
        return;
    }
    const std::filesystem::path file = newScreenshotFile(*folder, timeStamp());
    const RgbaImage image = screen_.capture();
    const std::string problem = image.pixels.empty() ? "cannot read the window's pixels" : writePng(file, image);
    if (problem.empty())
        std::cerr << "garage play: saved " << file.string() << '\n';
    else
        std::cerr << "garage play: " << problem << '\n';
}

}  // namespace frontend
