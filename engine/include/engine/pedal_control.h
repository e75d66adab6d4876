#pragma once

#include <cstdint>
#include <string>

#include "engine/class_registry.h"
#include "engine/race.h"
#include "platform/component.h"

namespace engine {

// Class "Pedal": one of a player's two race pedals as the player works it, beside
// the Sprite that is its touch area and the Label that names it. `player` is 1 (row
// 1's car) or 2, `pedal` "gas" or "brake", `key` the name of the keyboard key that
// holds it ("W", "Up"). Headless it holds its values only: the front end turns a
// finger on its area, its key and the player's controller into Engine::queuePedal.
class PedalControl final : public platform::Component {
public:
    static void describe(platform::ClassBuilder<PedalControl>& builder);
    // Its class, with the rules `check` holds its fields to.
    static ClassInfo classInfo();

    // 0 for row 1's car, 1 for row 2's, as Engine::queuePedal counts them.
    int player() const { return player_ - 1; }
    Pedal pedal() const { return pedal_ == "brake" ? Pedal::Brake : Pedal::Gas; }
    const std::string& key() const { return key_; }

private:
    std::int32_t player_ = 1;
    std::string pedal_ = "gas";
    std::string key_;
};

}  // namespace engine
