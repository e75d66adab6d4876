/*
 * Builds a scene's object tree and finds objects in it. Adding an object stores it, links it to
 * its parent and works out its live flag from the parent's, so a parent has to be added before its
 * children. Lookups answer null when nothing fits.
 */
#include "engine/scene_instance.h"

namespace engine {

namespace {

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
    object.live_ = object.activeSelf() && (parent == nullptr || parent->live_);
}

void SceneObjectAccess::refreshLive(SceneObject& object, LiveChange& change) {
    const bool live = object.activeSelf() && (object.parent_ == nullptr || object.parent_->live_);
    // An unchanged flag ends the walk, since descendants depend on this object only through it. A
    // child inactive in itself stays not live when its parent turns on.
    if (live == object.live_) return;
    object.live_ = live;
    change.changed = true;
    change.becameLive = change.becameLive || live;
    for (SceneObject* child : object.children_) refreshLive(*child, change);
}

SceneObject& SceneInstance::add(platform::ObjectContext& context, std::string name, bool active, SceneObject* parent) {
    // A deque's emplace_back leaves existing elements where they are, so the pointers kept in the
    // lists stay valid.
    SceneObject& object = storage_.emplace_back(context, std::move(name), active);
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
        // Of siblings sharing a name the first is taken, and the others are not tried if the rest
        // of the path fails.
        SceneObject* found = childNamed(*level, path.substr(0, cut));
        if (found == nullptr || cut == std::string_view::npos) return found;
        path.remove_prefix(cut + 1);
        level = &found->children();
    }
}

SceneObject* SceneInstance::findUniqueName(std::string_view name) const {
    SceneObject* found = nullptr;
    for (SceneObject* object : objects_) {
        if (object->name() != name) continue;
        // A second match makes the name ambiguous, which counts as not found.
        if (found != nullptr) return nullptr;
        found = object;
    }
    return found;
}

}  // namespace engine
