#pragma once

#include "platform/class_builder.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

// The level's slow-motion switch. The shown object is the only record of the mode:
// the game speed is set absolutely and never read back.
class SpeedSc : public platform::Component {
public:
    static void describe(platform::ClassBuilder<SpeedSc>& b);

    void SpeedUP();
    void SpeedDown();

private:
    static constexpr float normalSpeed = 1.0f;
    static constexpr float slowMotionSpeed = 0.3f;

    // The game speed outlives scenes, so every scene that carries the switch begins
    // at normal speed.
    void start() override;

    platform::Ref<platform::GameObject> slowBtn;
    platform::Ref<platform::GameObject> fastBtn;
};
