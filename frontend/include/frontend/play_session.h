#pragma once

#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/engine.h"
#include "frontend/focus_ring.h"
#include "frontend/input_sink.h"
#include "frontend/pointer.h"
#include "frontend/prompts.h"
#include "frontend/scene_view.h"
#include "frontend/screen.h"
#include "frontend/session_recorder.h"

namespace frontend {

// One player at the window. SDL's events become the engine's input (or the ad's,
// while one covers the game): mouse and touch through the pointer, keys and a game
// controller through the focus ring, each press by the engine's one click path.
// Every finger is a pointer of its own, so that two thumbs press two buttons at once.
// The session behaves as a phone app does: out of sight (focus lost, minimised) no
// frame runs and the sound pauses, so game time, music and the ad's countdown all
// wait together; the back button steps back and only asks to quit in the garage.
class PlaySession final : InputSink {
public:
    // With a recorder, every frame takes the engine's fixed step, so that the
    // recorded script replays the session frame for frame.
    PlaySession(engine::Engine& engine, Screen& screen, SessionRecorder* recorder = nullptr);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Handles the events that arrived, then runs one frame of `realStep` seconds
    // (a longer one counts as kLongestStep, so that a stalled window does not make
    // the game leap) and shows it. Out of sight no frame runs. False once the player
    // has quit; then no frame runs.
    bool step(double realStep);
    // While out of sight there is nothing to do but wait: blocks until an event
    // comes, handles it and everything queued behind it, and shows the last frame
    // again if the window can be seen. False once the player has quit.
    bool wait();

    // The window lost the focus or was minimised: the caller waits instead of stepping.
    bool outOfSight() const { return !focused_ || minimised_; }

    static constexpr double kLongestStep = 0.1;

private:
    // InputSink: the engine's click and slide, written down when recording.
    void click(engine::SceneObject& object) override;
    void slide(engine::SceneObject& object, float value) override;

    void handleQueued();
    void handle(const SDL_Event& event);
    void window(const SDL_WindowEvent& event);
    enum class Touch { Press, Release, Move };
    void mouseButton(const SDL_MouseButtonEvent& event);
    void finger(const SDL_TouchFingerEvent& event);
    void pointerAt(PointerId id, float x, float y, Touch touch);
    void key(const SDL_KeyboardEvent& event);
    void controllerButton(Uint8 button);
    // The actions keys and controller buttons share; `how` names the key for a recording.
    void navigate(Direction direction, std::string_view how);
    void activate(std::string_view how);
    void back(std::string_view how);
    void startLevel(int number, std::string_view how);
    void adPress(AdOverlay::Press press, std::string_view how);
    // Clicks the button of the named live object, if the scene has one; true if it did.
    bool clickNamed(std::string_view name, std::string_view how);
    void stepSlider(engine::SceneObject& object, const engine::SliderWidget& slider, float direction,
                    std::string_view how);
    void setOutOfSight(bool focused, bool minimised);
    void draw();
    void toggleFullscreen();
    void saveScreenshot();
    // A hand over what can be clicked or dragged, as on a web page.
    void showCursor();

    engine::Engine& engine_;
    Screen& screen_;
    SessionRecorder* recorder_;
    Pointers pointers_;
    FocusRing focus_;
    HelpPanel help_;
    QuitQuestion quitQuestion_;
    bool helpShown_ = false;
    std::vector<Visual> visuals_;
    std::vector<SDL_GameController*> controllers_;
    bool running_ = true;
    bool focused_ = true;
    bool minimised_ = false;
    SDL_Cursor* arrow_;
    SDL_Cursor* hand_;
    bool handShown_ = false;
};

}  // namespace frontend
