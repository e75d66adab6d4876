#include "frontend/play_session.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>

#include "engine/ad_network.h"
#include "frontend/screenshot_file.h"
#include "frontend/shortcuts.h"

namespace frontend {

namespace {

Direction directionOf(Command command) {
    switch (command) {
        case Command::Left: return Direction::Left;
        case Command::Right: return Direction::Right;
        case Command::Up: return Direction::Up;
        default: return Direction::Down;
    }
}

// The key that content may bind to a button, for the commands that have one.
std::optional<engine::Key> keyOf(const DecodedEvent& event) {
    switch (event.command) {
        case Command::Left: return engine::Key::Left;
        case Command::Right: return engine::Key::Right;
        case Command::Up: return engine::Key::Up;
        case Command::Down: return engine::Key::Down;
        case Command::Back: return engine::Key::Back;
        case Command::Shortcut: return event.key;
        default: return std::nullopt;
    }
}

}  // namespace

PlaySession::PlaySession(engine::Engine& engine, Screen& screen, SessionRecorder* recorder)
    : engine_(engine), screen_(screen), recorder_(recorder) {}

bool PlaySession::step(double realStep) {
    handleQueued();
    if (!running_) return false;
    cursors_.showHand(pointers_.mouseOverWidget() && !screen_.ad().covering());
    if (outOfSight()) {
        draw();
        return true;
    }
    pedals_.update(engine_, pointers_, visuals_, racing(), recorder_);
    if (recorder_ != nullptr) {
        engine_.runFrame();
        recorder_->frame();
    } else {
        engine_.runFrame(std::min(realStep, kLongestStep));
    }
    draw();
    return true;
}

bool PlaySession::racing() const {
    // Nothing covers the game, and a race counts down or runs.
    const engine::RacePhase phase = engine_.race().phase;
    return overlays_.shown() == nullptr && !screen_.ad().covering() &&
           (phase == engine::RacePhase::Countdown || phase == engine::RacePhase::Running);
}

int PlaySession::controllerPlayer(const SDL_Event& event) const {
    switch (event.type) {
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: return controllers_.player(event.cbutton.which);
        case SDL_CONTROLLERAXISMOTION: return controllers_.player(event.caxis.which);
        default: return -1;
    }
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
    // A window without the focus waits, and says so unless an overlay already speaks.
    const Overlay* overlay = overlays_.shown() != nullptr ? overlays_.shown() : focused_ ? nullptr : &paused_;
    const PedalHints hints{!fingerPressedLast_, static_cast<int>(controllers_.count())};
    screen_.draw(engine_, pointers_, {focused != nullptr ? focused->object : nullptr, overlay, &pedals_, hints});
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

void PlaySession::clickBy(engine::SceneObject& object, std::string_view how) {
    if (recorder_ != nullptr) recorder_->note(how);
    click(object);
}

void PlaySession::handle(const SDL_Event& event) {
    if (const std::optional<bool> finger = fingerPress(event)) fingerPressedLast_ = *finger;
    if (controllers_.handle(event)) return;
    if (pedals_.handle(event, visuals_, racing(), controllerPlayer(event))) return;
    // SDL's renderer gives a finger in parts of the screen it draws (its viewport),
    // and the mouse in window pixels.
    const bool finger = event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP || event.type == SDL_FINGERMOTION;
    int width = kScreenWidth, height = kScreenHeight;
    if (!finger) SDL_GetWindowSize(&screen_.window(), &width, &height);
    const DecodedEvent decoded = decodeEvent(event, width, height);
    switch (decoded.kind) {
        case DecodedEvent::Kind::Quit: running_ = false; break;
        case DecodedEvent::Kind::Pointer: {
            const SDL_FPoint at = finger ? SDL_FPoint{decoded.x, decoded.y}
                                         : screen_.toScreen(static_cast<int>(decoded.x), static_cast<int>(decoded.y));
            pointerAt(decoded.pointer, decoded.phase, at.x, at.y);
            break;
        }
        case DecodedEvent::Kind::Command: command(decoded); break;
        case DecodedEvent::Kind::Window: window(decoded.window); break;
        case DecodedEvent::Kind::Ignored: break;
    }
}

void PlaySession::window(WindowChange change) {
    switch (change) {
        case WindowChange::PointerLeft: pointers_.leave(); break;
        case WindowChange::Redraw: screen_.invalidate(); break;
        case WindowChange::FocusLost: setOutOfSight(false, minimised_); break;
        case WindowChange::FocusGained: setOutOfSight(true, false); break;
        case WindowChange::Minimised: setOutOfSight(focused_, true); break;
        case WindowChange::Restored:
            setOutOfSight(focused_, false);
            screen_.invalidate();
            break;
        case WindowChange::None: break;
    }
}

void PlaySession::setOutOfSight(bool focused, bool minimised) {
    focused_ = focused;
    minimised_ = minimised;
    // Out of sight the keys' releases go elsewhere: a held pedal would stay down.
    if (outOfSight()) pedals_.releaseHeld();
    engine_.setInBackground(outOfSight());
}

// One place for a press, a release or a move, whatever made it: the topmost of
// the overlays, the ad and the game takes it.
void PlaySession::pointerAt(PointerId id, PointerPhase phase, float x, float y) {
    switch (overlays_.pointer(phase, x, y)) {
        case ModalOverlays::Outcome::Quit: running_ = false; return;
        case ModalOverlays::Outcome::Taken: return;
        case ModalOverlays::Outcome::Passed: break;
    }
    if (screen_.ad().covering()) {
        if (phase == PointerPhase::Move) screen_.ad().hover(x, y);
        if (phase == PointerPhase::Press) adPress(screen_.ad().press(x, y), "");
        return;
    }
    switch (phase) {
        case PointerPhase::Move: pointers_.move(id, x, y, visuals_, *this); break;
        case PointerPhase::Press: pointers_.press(id, x, y, visuals_, *this); break;
        case PointerPhase::Release: pointers_.release(id, x, y, visuals_, *this); break;
    }
}

void PlaySession::command(const DecodedEvent& event) {
    // The window's own keys act whatever covers the game.
    switch (event.command) {
        case Command::Help: overlays_.toggleHelp(); return;
        case Command::FullScreen: toggleFullScreen(screen_.window()); return;
        case Command::Screenshot: screenshot(); return;
        default: break;
    }
    switch (overlays_.command(event.command)) {
        case ModalOverlays::Outcome::Quit: running_ = false; return;
        case ModalOverlays::Outcome::Taken: return;
        case ModalOverlays::Outcome::Passed: break;
    }
    if (screen_.ad().covering())
        adCommand(event.command, event.how);
    else
        gameCommand(event);
}

void PlaySession::adCommand(Command command, std::string_view how) {
    switch (command) {
        // On a phone the back button skips an ad only once the ad may be skipped.
        case Command::Back:
            if (screen_.ad().skippable()) adPress(AdOverlay::Press::Skip, how);
            return;
        // The focus ring may move under the ad; it shows again once the ad has gone.
        case Command::FocusNext:
        case Command::FocusPrevious: focus_.step(visuals_, command == Command::FocusNext); return;
        default: return;
    }
}

void PlaySession::gameCommand(const DecodedEvent& event) {
    const engine::Scene* scene = engine_.activeScene();
    if (scene == nullptr) return;
    const Visual* focused = focus_.focused(visuals_);
    switch (event.command) {
        case Command::FocusNext:
        case Command::FocusPrevious: focus_.step(visuals_, event.command == Command::FocusNext); return;
        case Command::Press:
            if (focused != nullptr && focused->button) clickBy(*focused->object, event.how);
            return;
        default: break;
    }
    const std::optional<engine::Key> key = keyOf(event);
    if (!key) return;
    // A key the content binds to a button presses it; any other does its own work.
    if (engine::SceneObject* button = shortcutButton(*scene, focused != nullptr ? focused->object : nullptr, *key)) {
        clickBy(*button, event.how);
        return;
    }
    switch (event.command) {
        case Command::Left:
        case Command::Right:
            if (focused != nullptr && focused->slider != nullptr) {
                if (recorder_ != nullptr) recorder_->note(event.how);
                slide(*focused->object,
                      sliderStepped(*focused->slider, event.command == Command::Right ? 1.0f : -1.0f));
                return;
            }
            [[fallthrough]];
        case Command::Up:
        case Command::Down: focus_.move(visuals_, directionOf(event.command)); return;
        case Command::Back: overlays_.askToQuit(); return;
        default: return;
    }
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

void PlaySession::screenshot() {
    std::cerr << "garage play: " << saveScreenshot(screen_.capture(), processEnvironment, screenshotStamp()) << '\n';
}

}  // namespace frontend
