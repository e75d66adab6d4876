#pragma once

#include <string>
#include <vector>

#include "engine/scene_def.h"
#include "engine/scene_object.h"

namespace engine {

// Writes one scene value into its field of `component`. Object values name objects
// of `objects` (the scene, in the order of its SceneDef); a component reference
// becomes a handle to the component on that object that is found as the field's
// type. Returns what was wrong, or "" once the value is in place.
std::string applySceneValue(platform::Component& component, const FieldSetting& setting,
                            const std::vector<SceneObject*>& objects);

}  // namespace engine
