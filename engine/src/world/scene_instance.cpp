/*
 * Builds, searches and ends a scene whose objects, child lists and component records sit in blocks
 * that a restart reuses when they are large enough. Records start in the scene's block and move to
 * a vector of the object's own once it outgrows its share. Live flags are derived from each
 * object's own flag and its parent's, so a change is carried from the top down.
 */
#include "world/scene_instance.h"

#include <iterator>
#include <memory>
#include <stdexcept>

namespace engine {

namespace {

SceneObject* childNamed(std::span<SceneObject* const> among, std::string_view name) {
    for (SceneObject* object : among)
        if (object->name() == name) return object;
    return nullptr;
}

}  // namespace

void SceneObjectAccess::tooManyChildren(const SceneObject& parent) {
    throw std::logic_error("object " + parent.path() + ": more children than made room for");
}

// Takes over when the object's room is full. With room for 2, the third component reserves 3,
// moves the two records out of the scene's block, ends the emptied originals and appends the new
// one. The component is created first, so a throwing create leaves the records untouched.
ComponentRecord& SceneObjectAccess::addGrown(SceneObject& object, const ClassInfo& cls) {
    std::shared_ptr<platform::Component> component = cls.create();
    std::vector<ComponentRecord>& grown = object.grown_;
    if (grown.empty()) {
        grown.reserve(object.componentCount_ + 1);
        const std::span<ComponentRecord> records = components(object);
        grown.assign(std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
        std::destroy(records.begin(), records.end());
    }
    ComponentRecord& record = grown.emplace_back(ComponentRecord{&cls, std::move(component)});
    // Appending may have moved the vector's storage, so the pointer is taken afresh; record
    // references from before the call may no longer hold.
    object.components_ = grown.data();
    object.componentCount_ = static_cast<std::uint32_t>(grown.size());
    // Room equal to count sends the next addRecord here again instead of past the vector's end.
    object.componentRoom_ = object.componentCount_;
    return record;
}

void SceneObjectAccess::dropComponents(SceneObject& object) {
    if (object.grown_.empty()) {
        const std::span<ComponentRecord> records = components(object);
        std::destroy(records.begin(), records.end());
    } else {
        object.grown_.clear();
    }
    object.componentCount_ = 0;
}

void SceneObjectAccess::refreshLive(SceneObject& object, LiveChange& change) {
    const bool live = object.activeSelf() && (object.parent_ == nullptr || object.parent_->live());
    // Descendants depend on this flag alone from above, so an unchanged one ends the walk: under a
    // parent switched off, a child that was already off keeps its whole subtree unvisited.
    if (live == object.live()) return;
    object.storeLive(live);
    change.changed = true;
    change.becameLive = change.becameLive || live;
    for (SceneObject* child : object.children()) refreshLive(*child, change);
}

SceneInstance::SceneInstance(std::string name, int buildIndex, std::size_t objectCount, std::size_t componentCount) {
    restart(std::move(name), buildIndex, objectCount, componentCount);
}

void SceneInstance::clear() {
    for (SceneObject* object : objects_) SceneObjectAccess::dropComponents(*object);
    // A second pass, so that every object still exists while the components end.
    for (SceneObject* object : objects_) std::destroy_at(object);
    objects_.clear();
    roots_.clear();
    childrenUsed_ = 0;
    recordsUsed_ = 0;
}

void SceneInstance::restart(std::string name, int buildIndex, std::size_t objectCount, std::size_t componentCount) {
    // Must come before the blocks are replaced, since Room frees memory without ending what lives
    // in it.
    clear();
    name_ = std::move(name);
    buildIndex_ = buildIndex;
    if (objectCount > objectRoom_.capacity()) {
        objectRoom_ = Room<SceneObject>(objectCount);
        children_ = Room<SceneObject*>(objectCount);
    }
    if (componentCount > records_.capacity()) records_ = Room<ComponentRecord>(componentCount);
    objects_.reserve(objectCount);
}

void SceneInstance::tooMany() const {
    throw std::logic_error("scene " + name_ + ": more objects, children or components than made room for");
}

SceneObject* SceneInstance::find(std::string_view pathOrName) const {
    if (pathOrName.empty()) return nullptr;
    if (pathOrName.find('/') != std::string_view::npos) return findPath(pathOrName);
    return findUniqueName(pathOrName);
}

// For "a/b", "a" is sought among the roots, then "b" among its children. The first match at each
// level is final: with two roots named "a", the second is not tried.
SceneObject* SceneInstance::findPath(std::string_view path) const {
    std::span<SceneObject* const> level = roots_;
    for (;;) {
        const std::size_t cut = path.find('/');
        SceneObject* found = childNamed(level, path.substr(0, cut));
        if (found == nullptr || cut == std::string_view::npos) return found;
        path.remove_prefix(cut + 1);
        level = found->children();
    }
}

SceneObject* SceneInstance::findUniqueName(std::string_view name) const {
    SceneObject* found = nullptr;
    for (SceneObject* object : objects_) {
        if (object->name() != name) continue;
        // A name carried by two objects finds neither, so the scan cannot stop at the first match.
        if (found != nullptr) return nullptr;
        found = object;
    }
    return found;
}

}  // namespace engine
