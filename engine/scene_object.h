#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/engine.h"
#include "platform/game_object.h"

namespace engine {

// The engine's scene node. Objects live in stable storage for the life of their
// scene, so pointers to them stay valid until the scene is destroyed.
class SceneObject : public platform::GameObject {
public:
    SceneObject* parent() const;
    const std::vector<SceneObject*>& children() const;
    // "Root/Child/Leaf", from the scene root.
    std::string path() const;
    // This object and all its ancestors are active; kept up to date as flags change.
    bool live() const { return live_; }
    Scene& scene() const;

    const std::vector<ComponentRecord>& components() const;
    const ComponentRecord* findByClass(std::string_view className) const;
    const ComponentRecord* findByType(std::type_index type) const;

    // The engine's own node type; everything else is private to the engine.
    SceneObject(platform::ObjectContext& context, std::string name, bool active);

private:
    friend struct SceneObjectAccess;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<ComponentRecord> components_;
    Scene* scene_ = nullptr;
    bool live_ = false;
};

// A GameObject the game holds is always one of ours.
inline SceneObject& asSceneObject(platform::GameObject& object) {
    return static_cast<SceneObject&>(object);
}
inline const SceneObject& asSceneObject(const platform::GameObject& object) {
    return static_cast<const SceneObject&>(object);
}

}  // namespace engine
