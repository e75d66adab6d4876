/*
 * Keeps a scene's objects in one block sized before the first is made, and finds them by path or
 * by name. restart() empties the scene and makes room, then add() fills the slots in order and
 * links each object to its parent, the scene and the root list, which path lookups walk down from.
 * An object's live flag comes from its own active flag and its parent's live flag, so parents are
 * settled before children.
 */
#include "engine/src/scene_instance.h"

#include <stdexcept>

namespace engine {

namespace {

// With siblings of one name the first in the list wins.
SceneObject* childNamed(const std::vector<SceneObject*>& among, std::string_view name) {
    for (SceneObject* object : among)
        if (object->name() == name) return object;
    return nullptr;
}

}  // namespace

void SceneObjectAccess::attach(SceneObject& object, SceneObject* parent, Scene& scene) {
    object.parent_ = parent;
    object.scene_ = &scene;
    if (parent != nullptr) parent->children_.push_back(&object);
    // Reads the parent's live flag as it is now, so the parent must have been attached already.
    object.storeLive(object.activeSelf() && (parent == nullptr || parent->live()));
}

void SceneObjectAccess::refreshLive(SceneObject& object, LiveChange& change) {
    const bool live = object.activeSelf() && (object.parent_ == nullptr || object.parent_->live());
    // Descendants depend on this object only through its live flag; if that stays, theirs still
    // hold and the walk can stop.
    if (live == object.live()) return;
    object.storeLive(live);
    change.changed = true;
    change.becameLive = change.becameLive || live;
    for (SceneObject* child : object.children_) refreshLive(*child, change);
}

SceneInstance::SceneInstance(std::string name, int buildIndex, std::size_t objectCount) {
    restart(std::move(name), buildIndex, objectCount);
}

void SceneInstance::clear() {
    for (std::size_t i = 0; i < objects_.size(); ++i) storage_[i].reset();
    objects_.clear();
    roots_.clear();
}

void SceneInstance::restart(std::string name, int buildIndex, std::size_t objectCount) {
    // Must come first: objects_ and roots_ point into the block that may be replaced below.
    clear();
    name_ = std::move(name);
    buildIndex_ = buildIndex;
    if (objectCount > capacity_) {
        storage_ = std::make_unique<std::optional<SceneObject>[]>(objectCount);
        capacity_ = objectCount;
    }
    objects_.reserve(objectCount);
}

SceneObject& SceneInstance::add(World& world, const std::string& name, bool active, SceneObject* parent) {
    if (objects_.size() == capacity_) throw std::logic_error("scene " + name_ + ": more objects than made room for");
    SceneObject& object = storage_[objects_.size()].emplace(world, name, active);
    SceneObjectAccess::attach(object, parent, *this);
    objects_.push_back(&object);
    if (parent == nullptr) roots_.push_back(&object);
    return object;
}

SceneObject* SceneInstance::find(std::string_view pathOrName) const {
    if (pathOrName.empty()) return nullptr;
    if (pathOrName.find('/') != std::string_view::npos) return findPath(pathOrName);
    return findUniqueName(pathOrName);
}

SceneObject* SceneInstance::findPath(std::string_view path) const {
    const std::vector<SceneObject*>* level = &roots_;
    for (;;) {
        const std::size_t cut = path.find('/');
        SceneObject* found = childNamed(*level, path.substr(0, cut));
        if (found == nullptr || cut == std::string_view::npos) return found;
        // For "Menu/Play", the first round finds "Menu" among the roots, and the second looks for
        // "Play" among its children.
        path.remove_prefix(cut + 1);
        level = &found->children();
    }
}

SceneObject* SceneInstance::findUniqueName(std::string_view name) const {
    SceneObject* found = nullptr;
    for (SceneObject* object : objects_) {
        if (object->name() != name) continue;
        // A name carried by two objects is ambiguous, so it finds neither.
        if (found != nullptr) return nullptr;
        found = object;
    }
    return found;
}

}  // namespace engine
