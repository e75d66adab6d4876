#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/color.h"
#include "platform/component.h"

namespace platform {

// Listeners added by code. A listener added while the event runs is called from
// the next invocation on: it waits in a list of its own, because adding to the
// list being walked could move the very function that is running.
template <class... Args>
class Event {
public:
    void addListener(std::function<void(Args...)> listener) {
        (running_ > 0 ? added_ : listeners_).push_back(std::move(listener));
    }
    void invoke(Args... args) {
        // A listener may throw (a missing reference); the additions still land.
        struct Running {
            Event& event;
            explicit Running(Event& e) : event(e) { ++event.running_; }
            ~Running() {
                if (--event.running_ == 0) event.takeAdded();
            }
        } running(*this);
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) listeners_[i](args...);
    }
    std::size_t size() const { return listeners_.size() + added_.size(); }

private:
    void takeAdded() {
        for (auto& listener : added_) listeners_.push_back(std::move(listener));
        added_.clear();
    }

    std::vector<std::function<void(Args...)>> listeners_;
    std::vector<std::function<void(Args...)>> added_;
    int running_ = 0;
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
