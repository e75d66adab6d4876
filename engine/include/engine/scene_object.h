#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene.h"
#include "platform/game_object.h"

namespace engine {

class ObjectHost;

// The engine's scene node. Objects live in stable storage for the life of their
// scene, so pointers to them stay valid until the scene is destroyed.
class SceneObject final : public platform::GameObject {
public:
    SceneObject* parent() const { return parent_; }
    std::span<SceneObject* const> children() const { return {children_, childCount_}; }
    // "Root/Child/Leaf", from the scene root.
    std::string path() const;
    // This object and all its ancestors are active; kept up to date as flags change.
    bool live() const { return activeInHierarchy(); }
    Scene& scene() const { return *scene_; }

    std::span<const ComponentRecord> components() const { return {components_, componentCount_}; }
    const ComponentRecord* findByClass(std::string_view className) const;
    const ComponentRecord* findByType(std::type_index type) const;

    // Every setting of the active flag reaches the engine while watched (the trace).
    void setWatched(bool watched);

private:
    friend struct SceneObjectAccess;

    // Made only by the engine, with the name its scene's definition keeps: that outlives
    // every object made from it. `watched`: every setting of the active flag reaches the
    // host (the trace).
    SceneObject(ObjectHost& host, const std::string& name, bool active, bool watched)
        : platform::GameObject(name, active, watched), host_(&host) {}

    void changeActive(bool value) override;
    platform::Component* findComponentOfType(std::type_index type) override;
    platform::Component* addComponentOfType(std::type_index type) override;

    ObjectHost* host_;
    SceneObject* parent_ = nullptr;
    // Both lists live in blocks of the scene, made once for all its objects, each object
    // given room for as many as its definition names. A component added past that room
    // moves the records into `grown_`, the object's own list, for the rest of the scene.
    SceneObject** children_ = nullptr;
    std::uint32_t childCount_ = 0;
    std::uint32_t childRoom_ = 0;
    ComponentRecord* components_ = nullptr;
    std::uint32_t componentCount_ = 0;
    std::uint32_t componentRoom_ = 0;
    std::vector<ComponentRecord> grown_;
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
