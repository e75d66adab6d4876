#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/engine.h"
#include "frontend/input_sink.h"
#include "frontend/scene_view.h"
#include "platform/ref.h"

namespace frontend {

// Which pointer an event came from: the mouse, or one finger on a touch screen
// (by the number the touch device gives it while it touches).
struct PointerId {
    static constexpr PointerId mouse() { return {false, 0}; }
    static constexpr PointerId finger(std::int64_t number) { return {true, number}; }
    bool isFinger = false;
    std::int64_t number = 0;
    bool operator==(const PointerId&) const = default;
};

// Every pointer at the screen, in screen coordinates, each on its own: two thumbs
// press two buttons at once, and each press counts. A button clicks when the
// pointer that pressed it is released over it, as users expect of buttons; a
// slider follows the pointer that pressed it from the press on. The mouse stays
// known between presses (it hovers); a finger is known only while it touches.
// What a pointer holds is a handle, not a pointer: a scene load between frames
// ends the objects.
class Pointers {
public:
    Pointers() { contacts_.reserve(kUsualContacts); }

    void move(PointerId id, float x, float y, std::span<const Visual> visuals, InputSink& input);
    void press(PointerId id, float x, float y, std::span<const Visual> visuals, InputSink& input);
    void release(PointerId id, float x, float y, std::span<const Visual> visuals, InputSink& input);
    // The mouse left the window: nothing is under it, a held widget stays held.
    void leave();
    // Something covers the game: whatever any pointer held is let go without a click.
    void cancel();

    // The live object that this pointer pressed and still holds, or null.
    engine::SceneObject* pressed(PointerId id) const;
    // For feedback: some pointer is over the object, or holds it down.
    bool hovering(const engine::SceneObject& object) const;
    bool holding(const engine::SceneObject& object) const;
    // The mouse is over something that takes it (the cursor shows a hand).
    bool mouseOverWidget() const;

private:
    struct Contact {
        PointerId id;
        platform::Ref<platform::GameObject> hovered;
        platform::Ref<platform::GameObject> held;
        bool dragging = false;  // held is a slider
    };
    // Two thumbs, four pedals, a mouse: enough that steady play never grows the list.
    static constexpr std::size_t kUsualContacts = 10;

    static engine::SceneObject* liveObject(const platform::Ref<platform::GameObject>& ref);
    Contact* find(PointerId id);
    const Contact* find(PointerId id) const;
    Contact& contact(PointerId id);
    void slideTo(Contact& contact, float x, float y, std::span<const Visual> visuals, InputSink& input);

    std::vector<Contact> contacts_;
};

}  // namespace frontend
