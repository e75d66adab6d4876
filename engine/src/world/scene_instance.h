#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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
    static SceneObject& make(void* at, ObjectHost& host, const std::string& name, bool active, bool watched) {
        return *::new (at) SceneObject(host, name, active, watched);
    }
    static std::span<ComponentRecord> components(SceneObject& object) {
        return {object.components_, object.componentCount_};
    }
    static void bindHandle(SceneObject& object, platform::RefBase handle) { object.bindHandle(handle); }
    // Places `object` under `parent` (or at the root), with room for `childRoom` children
    // at `children` and for `componentRoom` component records at `records`.
    static void attach(SceneObject& object, SceneObject* parent, Scene& scene, SceneObject** children,
                       std::size_t childRoom, ComponentRecord* records, std::size_t componentRoom) {
        object.parent_ = parent;
        object.scene_ = &scene;
        object.children_ = children;
        object.childRoom_ = static_cast<std::uint32_t>(childRoom);
        object.components_ = records;
        object.componentRoom_ = static_cast<std::uint32_t>(componentRoom);
        if (parent != nullptr) {
            if (parent->childCount_ == parent->childRoom_) tooManyChildren(*parent);
            parent->children_[parent->childCount_++] = &object;
        }
        object.storeLive(object.activeSelf() && (parent == nullptr || parent->live()));
    }
    // Makes a component of `cls` and appends its record to the object's components. In
    // line while there is room: a scene made again adds one for each of its components,
    // and the component is made straight into its record's place.
    static ComponentRecord& addRecord(SceneObject& object, const ClassInfo& cls) {
        if (object.componentCount_ == object.componentRoom_) return addGrown(object, cls);
        ComponentRecord* record = object.components_ + object.componentCount_;
        ::new (static_cast<void*>(record)) ComponentRecord{&cls, cls.create()};
        ++object.componentCount_;
        return *record;
    }
    // Ends the object's components, in order.
    static void dropComponents(SceneObject& object);
    // Recomputes the live flag of `object` from its own flag and its parent's, and
    // carries a change down to its descendants.
    static void refreshLive(SceneObject& object, LiveChange& change);

private:
    static ComponentRecord& addGrown(SceneObject& object, const ClassInfo& cls);
    [[noreturn]] static void tooManyChildren(const SceneObject& parent);
};

// Storage for `capacity` values of T that its user makes and ends one by one.
template <class T>
class Room {
public:
    Room() = default;
    explicit Room(std::size_t capacity) : data_(std::allocator<T>().allocate(capacity)), capacity_(capacity) {}
    Room(const Room&) = delete;
    Room& operator=(Room&& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(capacity_, other.capacity_);
        return *this;
    }
    ~Room() {
        if (data_ != nullptr) std::allocator<T>().deallocate(data_, capacity_);
    }

    T* data() const { return data_; }
    std::size_t capacity() const { return capacity_; }

private:
    T* data_ = nullptr;
    std::size_t capacity_ = 0;
};

// A created scene: its objects in stable storage, in scene order, and their child
// lists and component records in blocks of the scene, made room for at once. A
// reload of the same scene allocates nothing here.
class SceneInstance final : public Scene {
public:
    SceneInstance(std::string name, int buildIndex, std::size_t objectCount, std::size_t componentCount);
    // Components end object by object in scene order, then the objects.
    ~SceneInstance() { clear(); }
    SceneInstance(const SceneInstance&) = delete;
    SceneInstance& operator=(const SceneInstance&) = delete;

    const std::string& name() const override { return name_; }
    int buildIndex() const override { return buildIndex_; }
    const std::vector<SceneObject*>& objects() const override { return objects_; }
    SceneObject* find(std::string_view pathOrName) const override;

    // Ends every component and object, as the destructor does, and keeps the storage
    // for restart().
    void clear();
    // Makes this the empty scene `name`, with room for `objectCount` objects and
    // `componentCount` components: objects and records never move while the scene lasts.
    void restart(std::string name, int buildIndex, std::size_t objectCount, std::size_t componentCount);

    // Appends an object after everything added so far, with room for `childCount`
    // children and `componentCount` components; a parent comes before its children.
    // More objects, children or components than the scene was made for throw. In line:
    // a scene made again adds each of its objects.
    SceneObject& add(ObjectHost& host, const std::string& name, bool active, bool watched, SceneObject* parent,
                     std::size_t childCount, std::size_t componentCount) {
        const std::size_t index = objects_.size();
        // Every object but a root is some parent's child: the children fit in room for all objects.
        if (index == objectRoom_.capacity() || childCount > objectRoom_.capacity() - childrenUsed_ ||
            componentCount > records_.capacity() - recordsUsed_)
            tooMany();
        SceneObject& object = SceneObjectAccess::make(objectRoom_.data() + index, host, name, active, watched);
        SceneObjectAccess::attach(object, parent, *this, children_.data() + childrenUsed_, childCount,
                                  records_.data() + recordsUsed_, componentCount);
        childrenUsed_ += childCount;
        recordsUsed_ += componentCount;
        objects_.push_back(&object);
        if (parent == nullptr) roots_.push_back(&object);
        return object;
    }

private:
    SceneObject* findPath(std::string_view path) const;
    SceneObject* findUniqueName(std::string_view name) const;
    [[noreturn]] void tooMany() const;

    std::string name_;
    int buildIndex_ = 0;
    // The objects, never moved while they live; objects_ points at them in scene order.
    Room<SceneObject> objectRoom_;
    std::vector<SceneObject*> objects_;
    std::vector<SceneObject*> roots_;
    // Every object's run of children and of component records, one after another.
    Room<SceneObject*> children_;
    std::size_t childrenUsed_ = 0;
    Room<ComponentRecord> records_;
    std::size_t recordsUsed_ = 0;
};

}  // namespace engine
