#pragma once

#include <vector>

#include "engine/class_registry.h"
#include "engine/keys.h"
#include "platform/color.h"
#include "platform/widgets.h"

namespace engine {

// Class "Button". A click runs the handlers bound in the scene (field "onClick"),
// in their order, and then the listeners added by code; the engine delivers clicks
// only to a live button. The keys that press it are content too: "keys" wherever the
// focus is (a level's "1", a step back), "focusKeys" while the focus is on it or on
// a button beside it, under the same parent (a row's "left" and "right").
class ButtonWidget final : public platform::Button {
public:
    static void describe(platform::ClassBuilder<ButtonWidget>& builder);

    // A binding as the scene's creation finds it, so that a click looks up no name:
    // the target's component of the bound class and its handler. The component is
    // missing when the target carries no such class or handler.
    struct BoundHandler {
        platform::Ref<platform::Component> component;
        const ClassInfo* cls = nullptr;
        const HandlerInfo* handler = nullptr;
    };

    platform::Event<>& onClick() override { return onClick_; }
    const std::vector<platform::HandlerBinding>& bindings() const { return bindings_; }
    // One for each binding, in their order.
    const std::vector<BoundHandler>& boundHandlers() const { return bound_; }
    KeySet keys() const { return keys_; }
    KeySet focusKeys() const { return focusKeys_; }

private:
    // The scene's values are in and every component of the scene is made: the
    // bindings' targets carry what they will carry when a click comes.
    void awake() override;

    std::vector<platform::HandlerBinding> bindings_;
    std::vector<BoundHandler> bound_;
    KeySet keys_;
    KeySet focusKeys_;
    platform::Event<> onClick_;
};

// Class "Slider": a value kept within minValue..maxValue.
class SliderWidget final : public platform::Slider {
public:
    static void describe(platform::ClassBuilder<SliderWidget>& builder);

    float value() const override { return value_; }
    // Clamps; notifies the listeners only when the value changes.
    void setValue(float value) override;
    platform::Event<float>& onValueChanged() override { return onValueChanged_; }

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }

private:
    // A scene value outside the range is brought into it, without notifying anyone.
    void awake() override { value_ = clamped(value_); }
    // NaN, and every value of a range whose ends are swapped, land on minValue.
    float clamped(float value) const;

    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
    platform::Event<float> onValueChanged_;
};

// Class "Image": a coloured area, white unless the scene says otherwise.
class ImageWidget final : public platform::Image {
public:
    static void describe(platform::ClassBuilder<ImageWidget>& builder);

    platform::Color color() const override { return color_; }
    void setColor(platform::Color color) override { color_ = color; }

private:
    platform::Color color_{1, 1, 1, 1};
};

}  // namespace engine
