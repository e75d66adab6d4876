#pragma once

#include "engine/engine.h"
#include "engine/keys.h"

namespace frontend {

// The button a key presses, as the content binds keys to buttons (Button's "keys"
// and "focusKeys"): first a live button beside the focused object, under the same
// parent, that lists the key in its focusKeys (a row's arrows step the row); else
// the first live button of the scene that lists it in its keys. Null when none does,
// and the key does its own work (moves the focus, asks to quit).
engine::SceneObject* shortcutButton(const engine::Scene& scene, const engine::SceneObject* focused, engine::Key key);

}  // namespace frontend
