#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/engine.h"
#include "platform/game_object.h"

namespace engine {

class World;

// The engine's scene node. Objects live in stable storage for the life of their
// scene, so pointers to them stay valid until the scene is destroyed.
class SceneObject final : public platform::GameObject {
public:
    // Made only by the engine's world, which `World` stands for.
    SceneObject(World& world, const std::string& name, bool active);

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // "Root/Child/Leaf", from the scene root.
    std::string path() const;
    // This object and all its ancestors are active; kept up to date as flags change.
    bool live() const { return activeInHierarchy(); }
    Scene& scene() const { return *scene_; }

    const std::vector<ComponentRecord>& components() const { return components_; }
    const ComponentRecord* findByClass(std::string_view className) const;
    const ComponentRecord* findByType(std::type_index type) const;

    // Every setting of the active flag reaches the engine while watched (the trace).
    void setWatched(bool watched);

private:
    friend struct SceneObjectAccess;

    void changeActive(bool value) override;
    platform::Component* findComponentOfType(std::type_index type) override;
    platform::Component* addComponentOfType(std::type_index type) override;

    World* world_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<ComponentRecord> components_;
    Scene* scene_ = nullptr;
};

// A GameObject the game holds is always one of ours.
inline SceneObject& asSceneObject(platform::GameObject& object) {
    return static_cast<SceneObject&>(object);
}
inline const SceneObject& asSceneObject(const platform::GameObject& object) {
    return static_cast<const SceneObject&>(object);
}

}  // namespace engine
