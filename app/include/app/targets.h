#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/class_registry.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace app {

// A TARGET of a script line: an object name unique in the active scene, a path
// "Root/Child/Leaf", "@Class" (the object carrying the one live instance of the
// class) or "@Class.field" (the object that reference field of that instance leads to).
struct Target {
    std::string text;  // as written
    const engine::ClassInfo* cls = nullptr;
    const engine::FieldInfo* field = nullptr;  // an object or component reference of cls
};

// Reads a TARGET as far as it can be checked before anything runs; on a bad one
// the reason, else nothing.
std::optional<std::string> parseTarget(std::string_view text, const engine::ClassRegistry& classes, Target& target);

// An object, or why there is none; `problem` is set exactly when `object` is null.
struct Found {
    engine::SceneObject* object = nullptr;
    std::string problem;
};

Found resolveTarget(const engine::Scene& scene, const Target& target);

// The object that a user's input on `object` reaches: the object itself when it
// carries a widget of type `widget`, else its one descendant that does. It must be
// live, as input never reaches a hidden widget.
Found findWidgetObject(engine::SceneObject& object, std::type_index widget, std::string_view widgetName);

}  // namespace app
