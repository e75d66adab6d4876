#pragma once

#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/engine.h"
#include "frontend/controllers.h"
#include "frontend/event_decoding.h"
#include "frontend/focus_ring.h"
#include "frontend/input_sink.h"
#include "frontend/modal_overlays.h"
#include "frontend/pedal_hints.h"
#include "frontend/pedals.h"
#include "frontend/pointer.h"
#include "frontend/scene_view.h"
#include "frontend/screen.h"
#include "frontend/session_recorder.h"
#include "frontend/window_controls.h"

namespace frontend {

// One player at the window. SDL's events, decoded (event_decoding.h), go to the
// topmost of the quit question and help panel (modal_overlays.h), the ad, and the
// game: mouse and touch through the pointers (every finger a pointer of its own, so
// that two thumbs press two buttons at once), keys and a game controller through the
// focus ring and the content's shortcuts (shortcuts.h), each press by the engine's
// one click path. While a race counts down or runs, the pedals' keys and the
// controllers' pedal buttons work the pedals (pedals.h) instead. The session behaves as a phone app does: out of sight
// (focus lost, minimised) no frame runs and the sound pauses, so game time, music and the ad's countdown all wait
// together; the back button steps back and only asks to quit where there is nothing to step back to.
class PlaySession final : InputSink {
public:
    // With a recorder, every frame takes the engine's fixed step, so that the
    // recorded script replays the session frame for frame.
    PlaySession(engine::Engine& engine, Screen& screen, SessionRecorder* recorder = nullptr);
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
    // Whether the pedals take their keys and buttons now.
    bool racing() const;
    // The player whose controller sent the event, -1 for none.
    int controllerPlayer(const SDL_Event& event) const;
    void handle(const SDL_Event& event);
    void window(WindowChange change);
    void pointerAt(PointerId id, PointerPhase phase, float x, float y);
    void command(const DecodedEvent& event);
    void adCommand(Command command, std::string_view how);
    void gameCommand(const DecodedEvent& event);
    void adPress(AdOverlay::Press press, std::string_view how);
    // A press the player made by a key or a controller, noted for a recording.
    void clickBy(engine::SceneObject& object, std::string_view how);
    void setOutOfSight(bool focused, bool minimised);
    void draw();
    void screenshot();

    engine::Engine& engine_;
    Screen& screen_;
    SessionRecorder* recorder_;
    Pointers pointers_;
    FocusRing focus_;
    ModalOverlays overlays_;
    PausedNotice paused_;
    Controllers controllers_;
    Pedals pedals_;
    Cursors cursors_;
    std::vector<Visual> visuals_;
    bool running_ = true;
    bool focused_ = true;
    bool minimised_ = false;
    bool fingerPressedLast_ = false;  // then the pedals need no key hints
};

}  // namespace frontend
