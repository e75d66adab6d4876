#pragma once

#include <string_view>

#include "engine/engine.h"
#include "frontend/focus_ring.h"

namespace frontend {

// The buttons that a key reaches straight away, without the focus.

// The live button that the key `input` ("1".."9", "back") presses in the scene, else null.
engine::SceneObject* shortcutButton(const engine::Scene& scene, std::string_view input);

// For a focused button that Left and Right step rather than leave (a row's arrows):
// the live button they press, else null.
engine::SceneObject* sidewaysButton(const engine::Scene& scene, const engine::SceneObject& focused,
                                    Direction direction);

}  // namespace frontend
