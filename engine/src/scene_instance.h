#pragma once

#include <memory>
#include <optional>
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
    static std::vector<SceneObject*>& children(SceneObject& object) { return object.children_; }
    static void bindHandle(SceneObject& object, platform::RefBase handle) { object.bindHandle(handle); }
    static void attach(SceneObject& object, SceneObject* parent, Scene& scene);
    // Recomputes the live flag of `object` from its own flag and its parent's, and
    // carries a change down to its descendants.
    static void refreshLive(SceneObject& object, LiveChange& change);
};

// A created scene: its objects in stable storage, in scene order.
class SceneInstance final : public Scene {
public:
    SceneInstance(std::string name, int buildIndex, std::size_t objectCount);
    // Objects end in scene order, as they were made.
    ~SceneInstance() { clear(); }
    SceneInstance(const SceneInstance&) = delete;
    SceneInstance& operator=(const SceneInstance&) = delete;

    const std::string& name() const override { return name_; }
    int buildIndex() const override { return buildIndex_; }
    const std::vector<SceneObject*>& objects() const override { return objects_; }
    SceneObject* find(std::string_view pathOrName) const override;

    // Ends every object, in scene order, and keeps the storage for restart().
    void clear();
    // Makes this the empty scene `name`, with room for `objectCount` objects, made at
    // once: objects never move, and a reload of the same scene allocates nothing here.
    void restart(std::string name, int buildIndex, std::size_t objectCount);

    // Appends an object after everything added so far; a parent comes before its
    // children. Adding more objects than the scene was made for throws.
    SceneObject& add(World& world, const std::string& name, bool active, SceneObject* parent);

private:
    SceneObject* findPath(std::string_view path) const;
    SceneObject* findUniqueName(std::string_view name) const;

    std::string name_;
    int buildIndex_ = 0;
    // Never resized while it holds objects, so that pointers to them stay valid.
    std::unique_ptr<std::optional<SceneObject>[]> storage_;
    std::size_t capacity_ = 0;
    std::vector<SceneObject*> objects_;
    std::vector<SceneObject*> roots_;
};

}  // namespace engine
