#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_object.h"

namespace engine {

// How the live flags of a subtree moved after an active flag changed.
struct LiveChange {
    bool changed = false;
    bool becameLive = false;  // some object turned live: its components may start now
};

// The engine's hands on a scene node's private state.
struct SceneObjectAccess {
    static std::vector<ComponentRecord>& components(SceneObject& object) { return object.components_; }
    static void bindSlot(SceneObject& object, platform::Slot& slot) { object.bindSlot(&slot, slot.generation); }
    static void attach(SceneObject& object, SceneObject* parent, Scene& scene);
    // Recomputes the live flag of `object` from its own flag and its parent's, and
    // carries a change down to its descendants.
    static void refreshLive(SceneObject& object, LiveChange& change);
};

// A created scene: its objects in stable storage, in scene order.
class SceneInstance final : public Scene {
public:
    SceneInstance(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    SceneInstance(const SceneInstance&) = delete;
    SceneInstance& operator=(const SceneInstance&) = delete;

    const std::string& name() const override { return name_; }
    int buildIndex() const override { return buildIndex_; }
    const std::vector<SceneObject*>& objects() const override { return objects_; }
    SceneObject* find(std::string_view pathOrName) const override;

    void reserve(std::size_t objectCount) { objects_.reserve(objectCount); }
    // Appends an object after everything added so far; a parent comes before its children.
    SceneObject& add(platform::ObjectContext& context, std::string name, bool active, SceneObject* parent);

private:
    SceneObject* findPath(std::string_view path) const;
    SceneObject* findUniqueName(std::string_view name) const;

    std::string name_;
    int buildIndex_;
    std::deque<SceneObject> storage_;
    std::vector<SceneObject*> objects_;
    std::vector<SceneObject*> roots_;
};

}  // namespace engine
