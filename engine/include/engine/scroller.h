#pragma once

#include "engine/class_registry.h"
#include "platform/component.h"

namespace engine {

// Class "Scroller": motion with game time. Its offset grows by `speed` pixels per
// second of game time and wraps at `period`, so slow motion slows it with the
// game and a scene can be checked headless at any frame. The front end draws the
// sprites below it `offset` further left, wrapped within `period`, and the wheels of
// the drawings below it turn once per `period`.
class Scroller final : public platform::Component {
public:
    static void describe(platform::ClassBuilder<Scroller>& builder);

    float offset() const { return offset_; }
    // Where a sprite at x, w wide, is drawn: moved left by the offset, and one
    // period to the right once it has left the screen's left edge.
    float shifted(float x, float w) const;
    // How far a wheel has turned, in turns: 0 up to 1.
    float turn() const;

private:
    void update() override;
    bool moves() const;

    float speed_ = 0;
    float period_ = 1280;
    float offset_ = 0;
    // Summed in double, so that an offset after many small steps is the product of
    // speed and game time rather than a float's drift from it.
    double travelled_ = 0;
};

}  // namespace engine
