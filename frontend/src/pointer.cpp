/*
 * Follows the mouse and each finger as a contact, and turns presses, moves and releases into
 * clicks and slider values for the InputSink. A press records the widget under it, a move updates
 * the hover and drags a held slider, and a release clicks when it ends on the button it began on.
 * Contacts hold refs rather than pointers, since scene objects may go away between two events. The
 * caller passes the current visuals with each event.
 */
#include "frontend/pointer.h"

#include <algorithm>

namespace frontend {

namespace {

// A ref whose object is gone gives null, which equals no object's address.
bool same(const platform::Ref<platform::GameObject>& ref, const engine::SceneObject& object) {
    return ref.tryGet() == &object;
}

const Visual* visualOf(std::span<const Visual> visuals, const engine::SceneObject& object) {
    for (const Visual& visual : visuals)
        if (visual.object == &object) return &visual;
    return nullptr;
}

platform::Ref<platform::GameObject> refOf(const Visual* visual) {
    return visual != nullptr ? visual->object->ref() : platform::Ref<platform::GameObject>{};
}

}  // namespace

// An object that is gone and one that is no longer live both come back as null, so callers need a
// single test.
engine::SceneObject* Pointers::liveObject(const platform::Ref<platform::GameObject>& ref) {
    platform::GameObject* object = ref.tryGet();
    if (object == nullptr) return nullptr;
    engine::SceneObject& node = engine::asSceneObject(*object);
    return node.live() ? &node : nullptr;
}

// The web build's standard library has the classic algorithms only, not the ranges ones.
Pointers::Contact* Pointers::find(PointerId id) {
    const auto found = std::find_if(contacts_.begin(), contacts_.end(), [id](const Contact& c) { return c.id == id; });
    return found != contacts_.end() ? &*found : nullptr;
}

const Pointers::Contact* Pointers::find(PointerId id) const {
    const auto found = std::find_if(contacts_.begin(), contacts_.end(), [id](const Contact& c) { return c.id == id; });
    return found != contacts_.end() ? &*found : nullptr;
}

Pointers::Contact& Pointers::contact(PointerId id) {
    if (Contact* known = find(id)) return *known;
    return contacts_.emplace_back(Contact{id, {}, {}, false});
}

void Pointers::move(PointerId id, float x, float y, std::span<const Visual> visuals, InputSink& input) {
    // A finger that moves without having touched down is one whose press went
    // elsewhere (to an ad, say): it is not followed.
    if (id.isFinger && find(id) == nullptr) return;
    Contact& moved = contact(id);
    // The hover follows the pointer during a drag too, while the slider stays tied to held:
    // leaving the track does not end the drag.
    moved.hovered = refOf(widgetAt(visuals, x, y));
    if (moved.dragging) slideTo(moved, x, y, visuals, input);
}

void Pointers::press(PointerId id, float x, float y, std::span<const Visual> visuals, InputSink& input) {
    const Visual* under = widgetAt(visuals, x, y);
    Contact& pressing = contact(id);
    pressing.held = refOf(under);
    pressing.hovered = pressing.held;
    pressing.dragging = under != nullptr && under->slider != nullptr;
    // A slider jumps to the pressed spot at once, without waiting for a move.
    if (pressing.dragging) slideTo(pressing, x, y, visuals, input);
}

void Pointers::release(PointerId id, float x, float y, std::span<const Visual> visuals, InputSink& input) {
    Contact* releasing = find(id);
    if (releasing == nullptr) return;
    engine::SceneObject* held = liveObject(releasing->held);
    const Visual* under = widgetAt(visuals, x, y);
    // Pressing one button and releasing over another clicks neither; sliding off and back before
    // the release still clicks. A drag never ends in a click.
    if (held != nullptr && !releasing->dragging && under != nullptr && under->object == held && under->button)
        input.click(*held);
    if (id.isFinger) {
        // A lifted finger is gone; the mouse stays where it is, hovering.
        std::erase_if(contacts_, [id](const Contact& known) { return known.id == id; });
        // After the erase, releasing no longer points at this contact, so the lines below must not
        // run for a finger.
        return;
    }
    releasing->held = {};
    releasing->dragging = false;
}

void Pointers::leave() {
    // Only the hover is cleared. What the mouse holds stays, so a drag can go on when it comes
    // back.
    if (Contact* mouse = find(PointerId::mouse())) mouse->hovered = {};
}

void Pointers::cancel() {
    // A release that follows finds no contact and does nothing, and a finger still down is ignored
    // until it presses again.
    contacts_.clear();
}

engine::SceneObject* Pointers::pressed(PointerId id) const {
    const Contact* known = find(id);
    return known != nullptr ? liveObject(known->held) : nullptr;
}

bool Pointers::hovering(const engine::SceneObject& object) const {
    return std::any_of(contacts_.begin(), contacts_.end(),
                       [&](const Contact& known) { return same(known.hovered, object); });
}

bool Pointers::holding(const engine::SceneObject& object) const {
    return std::any_of(contacts_.begin(), contacts_.end(),
                       [&](const Contact& known) { return same(known.held, object); });
}

bool Pointers::mouseOverWidget() const {
    const Contact* mouse = find(PointerId::mouse());
    return mouse != nullptr && !mouse->hovered.missing();
}

void Pointers::slideTo(Contact& sliding, float x, float y, std::span<const Visual> visuals, InputSink& input) {
    engine::SceneObject* held = liveObject(sliding.held);
    const Visual* visual = held != nullptr ? visualOf(visuals, *held) : nullptr;
    // The drag ends once the held object is gone, is no longer among the visuals or has lost its
    // slider.
    if (visual == nullptr || visual->slider == nullptr) {
        sliding.dragging = false;
        return;
    }
    input.slide(*held, sliderValueAt(*visual->slider, visual->area(), x, y));
}

}  // namespace frontend
