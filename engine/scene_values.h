#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene_def.h"
#include "engine/scene_object.h"

namespace engine {

// Writes one scene value into `field`, a field of kind `kind` described by
// `setting.field`. Object values name objects of `objects` (the scene, in the order
// of its SceneDef); a component reference becomes a handle to the component on that
// object that is found as the field's type. Returns what was wrong, or "" once the
// value is in place.
std::string storeSceneValue(void* field, platform::FieldKind kind, const FieldSetting& setting,
                            const std::vector<SceneObject*>& objects);

// Where one scene value of a SceneDef goes. A field lies at a fixed distance from
// its component (a class's field accessor is a static_cast to the class and a
// member pointer), so a scene created again, as a reload does, writes its values
// without calling the accessors or reading the class descriptions, which made up
// most of the cost of creating a scene.
struct PlannedValue {
    std::uint32_t object;     // in the scene, in the order of its SceneDef
    std::uint32_t component;  // among that object's components
    std::uintptr_t offset;    // of the field from the component
    platform::FieldKind kind;
    const FieldSetting* setting;
};

struct ScenePlan {
    bool prepared = false;
    std::vector<PlannedValue> values;
    std::vector<std::string> problems;  // reported again at every creation
};

std::uintptr_t fieldOffset(const platform::Component& component, const void* field);
void* fieldAt(platform::Component& component, std::uintptr_t offset);

}  // namespace engine
