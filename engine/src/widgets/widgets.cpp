/*
 * Describes the button, slider and image widgets so that lookups by the platform's own types find
 * them, and holds the logic of two: a button resolves its handler bindings when it awakes, and a
 * slider keeps its value in range and announces changes.
 */
#include "engine/widgets.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "world/handle_access.h"

namespace engine {

void ButtonWidget::describe(platform::ClassBuilder<ButtonWidget>& builder) {
    builder.field("onClick", &ButtonWidget::bindings_)
        .field("keys", &ButtonWidget::keys_)
        .field("focusKeys", &ButtonWidget::focusKeys_)
        .foundAs<platform::Button>();
}

void ButtonWidget::awake() {
    bound_.clear();
    bound_.reserve(bindings_.size());
    for (const platform::HandlerBinding& binding : bindings_) {
        // The slot is added before the lookup, so bound_ matches bindings_ index for index; a
        // binding whose target, component or handler is not found leaves a default entry.
        BoundHandler& bound = bound_.emplace_back();
        platform::GameObject* target = binding.target.tryGet();
        const ComponentRecord* record =
            target != nullptr ? asSceneObject(*target).findByClass(binding.className) : nullptr;
        const HandlerInfo* handler = record != nullptr ? record->cls->handler(binding.handler) : nullptr;
        if (handler == nullptr) continue;
        bound = {HandleAccess::typed<platform::Component>(record->component->handle()), record->cls, handler};
    }
}

void SliderWidget::describe(platform::ClassBuilder<SliderWidget>& builder) {
    builder.field("minValue", &SliderWidget::minValue_)
        .field("maxValue", &SliderWidget::maxValue_)
        .field("value", &SliderWidget::value_)
        .foundAs<platform::Slider>();
}

void SliderWidget::setValue(float value) {
    const float next = clamped(value);
    // Compared after clamping: at a maximum of 1, setting 5 on a slider already at 1 notifies
    // nobody.
    if (next == value_) return;
    value_ = next;
    onValueChanged_.invoke(value_);
}

float SliderWidget::clamped(float value) const {
    // With the limits crossed, the minimum wins: 3 and 1 give 3.
    return std::max(minValue_, std::min(value, maxValue_));
}

void ImageWidget::describe(platform::ClassBuilder<ImageWidget>& builder) {
    builder.field("color", &ImageWidget::color_).foundAs<platform::Image>();
}

}  // namespace engine
