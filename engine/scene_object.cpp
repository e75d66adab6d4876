/*
 * Answers questions about a node's place in the scene tree and finds its components by walking
 * their records in order.
 */
#include "engine/scene_object.h"

namespace engine {

SceneObject::SceneObject(platform::ObjectContext& context, std::string name, bool active)
    : platform::GameObject(context, std::move(name), active) {}

SceneObject* SceneObject::parent() const {
    return parent_;
}

const std::vector<SceneObject*>& SceneObject::children() const {
    return children_;
}

std::string SceneObject::path() const {
    // The recursion ends at the root, whose path is its bare name.
    if (parent_ == nullptr) return name();
    return parent_->path() + '/' + name();
}

Scene& SceneObject::scene() const {
    return *scene_;
}

const std::vector<ComponentRecord>& SceneObject::components() const {
    return components_;
}

const ComponentRecord* SceneObject::findByClass(std::string_view className) const {
    for (const ComponentRecord& record : components_)
        if (record.cls->name == className) return &record;
    return nullptr;
}

// The class decides which types it is found as, so the first record that accepts the type wins,
// even ahead of a closer match.
const ComponentRecord* SceneObject::findByType(std::type_index type) const {
    for (const ComponentRecord& record : components_)
        if (record.cls->foundAs(type)) return &record;
    return nullptr;
}

}  // namespace engine
