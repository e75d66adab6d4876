#include "world/world.h"

#include <algorithm>
#include <span>
#include <string>

#include "engine/engine_classes.h"
#include "world/component_access.h"
#include "world/scene_values.h"

namespace engine {

namespace {

bool creatable(const ComponentDef& def) {
    return def.cls != nullptr && def.cls->creatable();
}

}  // namespace

World::World(const engine::ClassRegistry& classes, platform::Services& services, HandleTable& handles,
             ErrorReporter& errors, AudioMixer& audio, const Tracer& tracer)
    : classes_(classes), services_(services), handles_(handles), errors_(errors), audio_(audio), tracer_(tracer) {
    for (const auto& cls : classes_.all()) {
        if (!hasFrameHook(*cls)) withoutFrameHook_.push_back(cls.get());
        if (cls->type == typeid(AudioPlayer)) audioPlayerClass_ = cls.get();
    }
}

World::~World() {
    end();
}

void World::end() {
    if (scene_ == nullptr) return;
    releaseScene();
    scene_->clear();
    scene_.reset();
}

void World::load(const SceneDef& def, int buildIndex) {
    unload();
    if (spareScene_ != nullptr) {
        spareScene_->restart(def.name, buildIndex, def.objects.size(), def.components.size());
        scene_ = std::move(spareScene_);
    } else {
        scene_ = std::make_unique<SceneInstance>(def.name, buildIndex, def.objects.size(), def.components.size());
    }
    errors_.setScene(scene_.get());
    createObjects(def);
    createComponents(def);
    applySceneValues(def);
    if (tracer_.on()) tracer_.event("loaded " + def.name + ' ' + std::to_string(buildIndex));
    runCreationHooks();
    for (AudioPlayer* player : audio_.players())
        if (asSceneObject(player->gameObject()).live()) player->playOnAwakeOnce();
    startScanNeeded_ = true;
    frameListDirty_ = true;
}

void World::unload() {
    if (scene_ == nullptr) return;
    releaseScene();
    // Components that a service still holds (an ad listener awaiting its answer)
    // outlive this; their handles already read missing. The rest end here, object by
    // object in scene order, with the scene already gone from the world.
    std::unique_ptr<SceneInstance> old = std::move(scene_);
    old->clear();
    spareScene_ = std::move(old);
}

void World::releaseScene() {
    audio_.releaseAll();
    pendingStarts_.clear();
    frameList_.clear();
    for (SceneObject* object : scene_->objects()) {
        for (ComponentRecord& record : SceneObjectAccess::components(*object))
            handles_.release(record.component->handle());
        handles_.release(object->ref());
    }
    errors_.setScene(nullptr);
}

namespace {

// An object keeps its parent only when that comes before it; otherwise it becomes a root.
bool hasValidParent(const SceneDef& def, std::size_t index) {
    const int parent = def.objects[index].parent;
    return parent >= 0 && static_cast<std::size_t>(parent) < index;
}

}  // namespace

void World::createObjects(const SceneDef& def) {
    // Each child list is made once at its final size, not grown one child at a time.
    childCounts_.assign(def.objects.size(), 0);
    for (std::size_t i = 0; i < def.objects.size(); ++i)
        if (hasValidParent(def, i)) ++childCounts_[static_cast<std::size_t>(def.objects[i].parent)];

    for (std::size_t i = 0; i < def.objects.size(); ++i) {
        const ObjectDef& objectDef = def.objects[i];
        SceneObject* parent = nullptr;
        if (hasValidParent(def, i)) {
            parent = scene_->objects()[static_cast<std::size_t>(objectDef.parent)];
        } else if (objectDef.parent != -1) {
            errors_.report("scene " + def.name + ": object " + objectDef.name +
                           ": its parent does not come before it; it becomes a root object");
        }
        SceneObject& object = scene_->add(*this, objectDef.name, objectDef.active, watchingActive_, parent,
                                          childCounts_[i], objectDef.components.count);
        SceneObjectAccess::bindHandle(object, handles_.acquire(object));
    }
}

// In line in createComponents: a scene made again makes each of its components here.
inline platform::Component& World::createComponent(SceneObject& object, const engine::ClassInfo& cls) {
    const std::size_t index = object.components().size();
    platform::Component& created = *SceneObjectAccess::addRecord(object, cls).component;
    ComponentAccess::bind(created, object.ref(), services_, handles_.acquire(created));
    pendingStarts_.push_back({&object, index});
    if (&cls == audioPlayerClass_) audio_.adopt(static_cast<AudioPlayer&>(created));
    return created;
}

void World::createComponents(const SceneDef& def) {
    const std::size_t total = def.components.size();
    pendingStarts_.reserve(total);
    frameList_.reserve(total);
    created_.clear();
    created_.reserve(total);

    for (std::size_t i = 0; i < def.objects.size(); ++i) {
        SceneObject& object = *scene_->objects()[i];
        for (const ComponentDef& componentDef : def.componentsOf(def.objects[i])) {
            if (creatable(componentDef))
                created_.push_back(&createComponent(object, *componentDef.cls));
            else
                errors_.report("scene " + def.name + ": object " + object.path() +
                               ": a component names no class that can be created");
        }
    }
}

void World::applySceneValues(const SceneDef& def) {
    // A scene made the first time has its values written straight from its definition;
    // made again (a reload), they are compiled once, and from then on only copied.
    const auto [entry, first] = compiledValues_.try_emplace(&def);
    if (first) {
        for (const std::string& problem : SceneValues::applyOnce(def, scene_->objects(), created_))
            errors_.report(problem);
        return;
    }
    if (entry->second == nullptr) entry->second = std::make_unique<const SceneValues>(def);
    entry->second->apply(scene_->objects(), created_);
    for (const std::string& problem : entry->second->problems()) errors_.report(problem);
}

void World::runCreationHooks() {
    for (SceneObject* object : scene_->objects()) {
        // A hook may add components to this object: those ran their creation hook as
        // they were added, and the records may move, so they are reached afresh by index.
        const std::size_t count = object->components().size();
        for (std::size_t i = 0; i < count; ++i) {
            // As guard() does, with where it failed made only when it did; the record is
            // read first, as the hook may move it.
            const ComponentRecord& record = object->components()[i];
            const engine::ClassInfo* cls = record.cls;
            platform::Component& component = *record.component;
            try {
                ComponentAccess::awake(component);
            } catch (...) {
                errors_.hookFailed({cls, &component, object, "awake"}, std::current_exception());
            }
        }
    }
}

void World::runStartHooks() {
    if (!startScanNeeded_) return;
    startScanNeeded_ = false;
    // A counted range: components added by a start hook join the end and start at
    // the next frame; entries are reached by index because the vector may move.
    const std::size_t count = pendingStarts_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const PendingStart entry = pendingStarts_[i];
        if (!entry.object->live()) {
            pendingStarts_[kept++] = entry;
            continue;
        }
        ComponentRecord& record = SceneObjectAccess::components(*entry.object)[entry.index];
        record.started = true;
        frameListDirty_ = true;
        platform::Component& component = *record.component;
        errors_.guard({record.cls, &component, entry.object, "start"}, [&] { ComponentAccess::start(component); });
    }
    pendingStarts_.erase(pendingStarts_.begin() + static_cast<std::ptrdiff_t>(kept),
                         pendingStarts_.begin() + static_cast<std::ptrdiff_t>(count));
    if (pendingStarts_.size() > kept) startScanNeeded_ = true;
}

void World::runFrameHooks() {
    if (frameListDirty_) rebuildFrameList();
    // Nothing a hook can do changes this list while the loop runs: activating or
    // adding takes effect at the next rebuild, and an object hidden by an earlier
    // hook is skipped at once by its live flag. The flag is read only once some live
    // flag has moved, which marks the list dirty: in a steady frame it costs nothing.
    for (const FrameEntry& entry : frameList_) {
        if (frameListDirty_ && !entry.object->live()) continue;
        try {
            ComponentAccess::update(*entry.component);
        } catch (...) {
            errors_.hookFailed({entry.cls, entry.component, entry.object, "update"}, std::current_exception());
        }
    }
}

void World::rebuildFrameList() {
    frameListDirty_ = false;
    frameList_.clear();
    if (scene_ == nullptr) return;
    for (const SceneObject* object : scene_->objects()) {
        if (!object->live()) continue;
        for (const ComponentRecord& record : object->components())
            if (record.started && runsFrameHook(record.cls))
                frameList_.push_back({record.component.get(), object, record.cls});
    }
}

bool World::runsFrameHook(const engine::ClassInfo* cls) const {
    return std::find(withoutFrameHook_.begin(), withoutFrameHook_.end(), cls) == withoutFrameHook_.end();
}

void World::activeChanged(SceneObject& object) {
    LiveChange change;
    SceneObjectAccess::refreshLive(object, change);
    if (change.changed) frameListDirty_ = true;
    if (change.becameLive) startScanNeeded_ = true;
}

platform::Component* World::addComponent(SceneObject& sceneObject, std::type_index type) {
    const engine::ClassInfo* cls = addableClass(type);
    if (cls == nullptr) {
        errors_.report("cannot add a component to object " + sceneObject.path() +
                       ": no registered class is found as type " + type.name());
        return nullptr;
    }
    platform::Component& component = createComponent(sceneObject, *cls);
    startScanNeeded_ = true;
    errors_.guard({cls, &component, &sceneObject, "awake"}, [&] { ComponentAccess::awake(component); });
    return &component;
}

const engine::ClassInfo* World::addableClass(std::type_index type) const {
    for (const auto& cls : classes_.all())
        if (cls->type == type && cls->creatable()) return cls.get();
    for (const auto& cls : classes_.all())
        if (cls->foundAs(type) && cls->creatable()) return cls.get();
    return nullptr;
}

void World::setTracing(bool on) {
    watchingActive_ = on;
    if (scene_ != nullptr)
        for (SceneObject* object : scene_->objects()) object->setWatched(on);
}

void World::onSetActive(const SceneObject& object, bool value) {
    if (watchingActive_) tracer_.event("active " + object.path() + (value ? " true" : " false"));
}

}  // namespace engine
