#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "audio/audio_player.h"
#include "engine/scene_def.h"
#include "platform/services.h"
#include "world/handle_table.h"
#include "world/hook_errors.h"
#include "world/object_host.h"
#include "world/scene_instance.h"
#include "world/scene_values.h"
#include "world/tracer.h"

namespace engine {

// The running scene: creating and destroying it, the objects' live flags, and the
// bookkeeping behind the start and frame hooks of its components.
class World final : public ObjectHost {
public:
    World(const engine::ClassRegistry& classes, platform::Services& services, HandleTable& handles,
          ErrorReporter& errors, AudioMixer& audio, const Tracer& tracer);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Replaces the current scene: objects, components and scene values first, then
    // the creation hook of every component in scene order (also on hidden objects),
    // then the players that play on awake.
    void load(const SceneDef& def, int buildIndex);
    // Every object and component ends: their handles read missing from now on.
    void unload();
    // The same, when no scene follows: nothing of it is kept for a next one.
    void end();
    SceneInstance* scene() { return scene_.get(); }
    const SceneInstance* scene() const { return scene_.get(); }

    void runStartHooks();
    void runFrameHooks();

    // The trace sees every setting of an active flag, also one that changes nothing.
    void setTracing(bool on);
    bool watchingActive() const { return watchingActive_; }

    void activeChanged(SceneObject& object) override;
    platform::Component* addComponent(SceneObject& object, std::type_index type) override;
    void onSetActive(const SceneObject& object, bool value) override;

private:
    struct PendingStart {
        SceneObject* object;
        std::size_t index;  // in the object's components, which never shrink during a scene
    };
    struct FrameEntry {
        platform::Component* component;
        const SceneObject* object;
        const engine::ClassInfo* cls;
    };

    // Every handle of the scene released, its players and pending lists let go: what
    // ending it takes before its objects end.
    void releaseScene();
    void createObjects(const SceneDef& def);
    void createComponents(const SceneDef& def);
    void applySceneValues(const SceneDef& def);
    void runCreationHooks();
    platform::Component& createComponent(SceneObject& object, const engine::ClassInfo& cls);
    void rebuildFrameList();
    bool runsFrameHook(const engine::ClassInfo* cls) const;
    const engine::ClassInfo* addableClass(std::type_index type) const;

    const engine::ClassRegistry& classes_;
    platform::Services& services_;
    HandleTable& handles_;
    ErrorReporter& errors_;
    AudioMixer& audio_;
    const Tracer& tracer_;
    bool watchingActive_ = false;
    std::unique_ptr<SceneInstance> scene_;

    // Components not yet started, in scene order; scanned only after something may
    // have become startable (a scene made, an object turned live, a component added).
    std::vector<PendingStart> pendingStarts_;
    bool startScanNeeded_ = false;
    // Live, started components with a frame hook, in scene order; rebuilt only at
    // the top of the frame-hook step, never while it runs.
    std::vector<FrameEntry> frameList_;
    bool frameListDirty_ = false;
    // Scratch for creating objects, kept so that a reload does not allocate it again.
    std::vector<std::size_t> childCounts_;
    // The components created from the scene's definition, in scene order.
    std::vector<platform::Component*> created_;
    // Each scene's values, compiled the second time the scene is made (null after the first).
    std::unordered_map<const SceneDef*, std::unique_ptr<const SceneValues>> compiledValues_;
    const ClassInfo* audioPlayerClass_ = nullptr;
    // The last scene, emptied: the next one is made in its storage.
    std::unique_ptr<SceneInstance> spareScene_;
    // Known once, so that a rebuild compares pointers rather than type names.
    std::vector<const engine::ClassInfo*> withoutFrameHook_;
};

}  // namespace engine
