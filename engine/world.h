#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/audio_player.h"
#include "engine/handle_table.h"
#include "engine/hook_errors.h"
#include "engine/scene_def.h"
#include "engine/scene_instance.h"
#include "engine/tracer.h"
#include "platform/game_object.h"
#include "platform/services.h"

namespace engine {

// The running scene: creating and destroying it, the objects' live flags, and the
// bookkeeping behind the start and frame hooks of its components.
class World final : public platform::ObjectHost, public platform::ActiveObserver {
public:
    World(const platform::ClassRegistry& classes, platform::Services& services, HandleTable& handles,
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
    SceneInstance* scene() { return scene_.get(); }
    const SceneInstance* scene() const { return scene_.get(); }

    void runStartHooks();
    void runFrameHooks();

    // The trace sees every setting of an active flag.
    void setTracing(bool on) { context_.observer = on ? this : nullptr; }

    void activeChanged(platform::GameObject& object) override;
    bool live(const platform::GameObject& object) const override;
    platform::Component* findComponent(platform::GameObject& object, std::type_index type) override;
    platform::Component* addComponent(platform::GameObject& object, std::type_index type) override;
    void onSetActive(const platform::GameObject& object, bool value) override;

private:
    struct PendingStart {
        SceneObject* object;
        std::size_t index;  // in the object's components, which never shrink during a scene
    };
    struct FrameEntry {
        platform::Component* component;
        const SceneObject* object;
        const platform::ClassInfo* cls;
    };

    // The lists a destroyed scene's objects leave behind, emptied, handed out again
    // in scene order: a reload of the same scene finds each one at its size already.
    template <class T>
    class SpareLists {
    public:
        void restart() {
            lists_.clear();
            next_ = 0;
        }
        // Empties `list` (destroying its elements in order) and keeps its storage.
        void keep(std::vector<T>& list) {
            list.clear();
            lists_.push_back(std::move(list));
        }
        std::vector<T> take(std::size_t size) {
            std::vector<T> list = next_ < lists_.size() ? std::move(lists_[next_++]) : std::vector<T>();
            list.reserve(size);
            return list;
        }

    private:
        std::vector<std::vector<T>> lists_;
        std::size_t next_ = 0;
    };

    void createObjects(const SceneDef& def);
    void createComponents(const SceneDef& def);
    void applySceneValues(const SceneDef& def);
    void runCreationHooks();
    platform::Component& createComponent(SceneObject& object, const platform::ClassInfo& cls);
    void rebuildFrameList();
    bool runsFrameHook(const platform::ClassInfo* cls) const;
    const platform::ClassInfo* addableClass(std::type_index type) const;

    const platform::ClassRegistry& classes_;
    platform::Services& services_;
    HandleTable& handles_;
    ErrorReporter& errors_;
    AudioMixer& audio_;
    const Tracer& tracer_;
    platform::ObjectContext context_;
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
    SpareLists<SceneObject*> spareChildLists_;
    SpareLists<ComponentRecord> spareRecordLists_;
    // The last scene, emptied: the next one is made in its storage.
    std::unique_ptr<SceneInstance> spareScene_;
    // Known once, so that a rebuild compares pointers rather than type names.
    std::vector<const platform::ClassInfo*> withoutFrameHook_;
};

}  // namespace engine
