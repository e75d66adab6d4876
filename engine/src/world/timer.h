#pragma once

#include "engine/class_registry.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace engine {

// Class "Timer": once it starts, waits `seconds` of game time and then shows the
// object `show`. Scenes use it for delayed banners and hints; it runs as a routine,
// so it slows with the game and ends with its scene.
class Timer final : public platform::Component {
public:
    static void describe(platform::ClassBuilder<Timer>& builder);

private:
    class Wait;

    void start() override;

    float seconds_ = 1;
    platform::Ref<platform::GameObject> show_;
    bool done_ = false;  // the wait is over and `show` was shown
};

}  // namespace engine
