#include "engine/pedal_control.h"

namespace engine {

void PedalControl::describe(platform::ClassBuilder<PedalControl>& builder) {
    builder.field("player", &PedalControl::player_)
        .field("pedal", &PedalControl::pedal_)
        .field("key", &PedalControl::key_);
}

}  // namespace engine
