/*
 * Answers component lookups from the object's own records, where the first match in order wins,
 * and leaves active changes and new components to the host.
 */
#include "engine/scene_object.h"

#include "world/object_host.h"

namespace engine {

void SceneObject::setWatched(bool watched) {
    storeWatched(watched);
}

// Built from the root down: "b" under root "a" gives "a/b".
std::string SceneObject::path() const {
    if (parent_ == nullptr) return name();
    return parent_->path() + '/' + name();
}

const ComponentRecord* SceneObject::findByClass(std::string_view className) const {
    for (const ComponentRecord& record : components())
        if (record.cls->name == className) return &record;
    return nullptr;
}

const ComponentRecord* SceneObject::findByType(std::type_index type) const {
    for (const ComponentRecord& record : components())
        if (record.cls->foundAs(type)) return &record;
    return nullptr;
}

// The host hears of the request while the old flag still stands, even if nothing changes, and of a
// real change only after the new flag is stored.
void SceneObject::changeActive(bool value) {
    host_->onSetActive(*this, value);
    if (activeSelf() == value) return;
    storeActive(value);
    host_->activeChanged(*this);
}

platform::Component* SceneObject::findComponentOfType(std::type_index type) {
    const ComponentRecord* record = findByType(type);
    return record != nullptr ? record->component.get() : nullptr;
}

platform::Component* SceneObject::addComponentOfType(std::type_index type) {
    return host_->addComponent(*this, type);
}

}  // namespace engine
