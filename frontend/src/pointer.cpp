#include "frontend/pointer.h"

namespace frontend {

namespace {

bool same(const platform::Ref<platform::GameObject>& ref, const engine::SceneObject& object) {
    return ref.tryGet() == &object;
}

const Visual* visualOf(std::span<const Visual> visuals, const engine::SceneObject& object) {
    for (const Visual& visual : visuals)
        if (visual.object == &object) return &visual;
    return nullptr;
}

}  // namespace

engine::SceneObject* Pointer::liveObject(const platform::Ref<platform::GameObject>& ref) {
    platform::GameObject* object = ref.tryGet();
    if (object == nullptr) return nullptr;
    engine::SceneObject& node = engine::asSceneObject(*object);
    return node.live() ? &node : nullptr;
}

void Pointer::move(float x, float y, std::span<const Visual> visuals, InputSink& input) {
    const Visual* under = widgetAt(visuals, x, y);
    hovered_ = under != nullptr ? under->object->ref() : platform::Ref<platform::GameObject>{};
    if (dragging_) slideTo(x, y, visuals, input);
}

void Pointer::press(float x, float y, std::span<const Visual> visuals, InputSink& input) {
    const Visual* under = widgetAt(visuals, x, y);
    held_ = under != nullptr ? under->object->ref() : platform::Ref<platform::GameObject>{};
    hovered_ = held_;
    dragging_ = under != nullptr && under->slider != nullptr;
    if (dragging_) slideTo(x, y, visuals, input);
}

void Pointer::release(float x, float y, std::span<const Visual> visuals, InputSink& input) {
    engine::SceneObject* held = liveObject(held_);
    const Visual* under = widgetAt(visuals, x, y);
    if (held != nullptr && !dragging_ && under != nullptr && under->object == held && under->button) input.click(*held);
    held_ = {};
    dragging_ = false;
}

void Pointer::cancel() {
    hovered_ = {};
    held_ = {};
    dragging_ = false;
}

bool Pointer::hovering(const engine::SceneObject& object) const {
    return same(hovered_, object);
}

bool Pointer::holding(const engine::SceneObject& object) const {
    return same(held_, object);
}

void Pointer::slideTo(float x, float y, std::span<const Visual> visuals, InputSink& input) {
    engine::SceneObject* held = liveObject(held_);
    const Visual* visual = held != nullptr ? visualOf(visuals, *held) : nullptr;
    if (visual == nullptr || visual->slider == nullptr) {
        dragging_ = false;
        return;
    }
    input.slide(*held, sliderValueAt(*visual->slider, visual->area(), x, y));
}

}  // namespace frontend
