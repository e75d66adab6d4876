#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/color.h"
#include "platform/component.h"

namespace platform {

// Listeners added by code. A listener added while the event runs is called from
// the next invocation on.
template <class... Args>
class Event {
public:
    void addListener(std::function<void(Args...)> listener) { listeners_.push_back(std::move(listener)); }
    void invoke(Args... args) {
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) listeners_[i](args...);
    }
    std::size_t size() const { return listeners_.size(); }

private:
    std::vector<std::function<void(Args...)>> listeners_;
};

class Button : public Component {
public:
    // Code listeners; handlers bound in the scene run before them.
    virtual Event<>& onClick() = 0;
};

class Slider : public Component {
public:
    virtual float value() const = 0;
    // Clamps to the slider's range; notifies the listeners when the value changes.
    virtual void setValue(float value) = 0;
    virtual Event<float>& onValueChanged() = 0;
};

class Image : public Component {
public:
    virtual Color color() const = 0;
    virtual void setColor(Color color) = 0;
};

}  // namespace platform
