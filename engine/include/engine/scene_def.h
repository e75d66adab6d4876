#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/class_registry.h"
#include "engine/drawing.h"
#include "engine/keys.h"
#include "platform/audio_clip.h"
#include "platform/color.h"

namespace engine {

// A scene as its file describes it, parsed and checked once; creating the scene
// (and creating it again, as a reload does) works from this without touching JSON.
// It is three flat arrays, objects, their components and those components' settings,
// each entry naming its run of the next array: a scene is a few blocks of memory,
// not one per object and component.

// A scene of the build list: its name, and the file it is read from.
struct BuildEntry {
    std::string name;
    std::string file;  // relative to the content folder
};

// The build list's scene names as a message lists them, "menu, level1 and level2": the
// first limits::kNamesShown of a longer list, then "and N more".
std::string sceneNamesText(const std::vector<BuildEntry>& buildList);

// An object of the same scene, by its index in SceneDef::objects.
struct ObjectIndex {
    int index = -1;
};

struct BindingDef {
    ObjectIndex target;
    std::string className;
    std::string handler;
};

using FieldValue =
    std::variant<bool, std::int32_t, float, std::string, platform::Color, ObjectIndex, platform::AudioClip,
                 std::vector<platform::AudioClip>, std::vector<BindingDef>, KeySet, const Drawing*>;

// A run of entries of one of SceneDef's arrays.
struct DefRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct FieldSetting {
    const engine::FieldInfo* field = nullptr;
    // ObjectIndex for Object and ComponentRef fields; the component a ComponentRef
    // names is found on that object when the scene is created (checked at parse time).
    FieldValue value;
};

struct ComponentDef {
    const engine::ClassInfo* cls = nullptr;
    DefRange settings;  // in SceneDef::settings, or in `shared`; in the order the file gives them
    // A prefab entry's settings, which every copy of the entry shares instead of
    // copying them: only settings that name no object, which read the same wherever
    // the entry is placed. The content that made the scene keeps them.
    const FieldSetting* shared = nullptr;
};

struct ObjectDef {
    std::string name;
    int parent = -1;  // index in SceneDef::objects; parents come before their children
    bool active = true;
    DefRange components;  // in SceneDef::components
};

struct SceneDef {
    std::string name;
    std::string file;                // relative to the content folder, for messages
    std::vector<ObjectDef> objects;  // scene order: depth first, as the file lists them
    // Each object's components together, the objects' runs in scene order, and each
    // component's settings likewise: the runs cover the arrays without gaps.
    std::vector<ComponentDef> components;
    std::vector<FieldSetting> settings;

    std::span<const ComponentDef> componentsOf(const ObjectDef& object) const {
        return std::span(components).subspan(object.components.first, object.components.count);
    }
    std::span<ComponentDef> componentsOf(const ObjectDef& object) {
        return std::span(components).subspan(object.components.first, object.components.count);
    }
    std::span<const FieldSetting> settingsOf(const ComponentDef& component) const {
        if (component.shared != nullptr) return {component.shared + component.settings.first, component.settings.count};
        return std::span(settings).subspan(component.settings.first, component.settings.count);
    }

    // Built in scene order: an object after every component of the one before, a
    // component to the last object, a setting to the last component.
    ObjectDef& addObject(std::string objectName, int parent, bool active) {
        ObjectDef& object = objects.emplace_back();
        object.name = std::move(objectName);
        object.parent = parent;
        object.active = active;
        object.components.first = static_cast<std::uint32_t>(components.size());
        return object;
    }
    ComponentDef& addComponent(const engine::ClassInfo* cls) {
        ++objects.back().components.count;
        ComponentDef& component = components.emplace_back();
        component.cls = cls;
        component.settings.first = static_cast<std::uint32_t>(settings.size());
        return component;
    }
    // Filled in place: GCC 12 at -O2 warns falsely (-Wmaybe-uninitialized) about the
    // variant of a braced FieldSetting temporary.
    FieldSetting& addSetting(const engine::FieldInfo* field, FieldValue value) {
        ++components.back().settings.count;
        FieldSetting& setting = settings.emplace_back();
        setting.field = field;
        setting.value = std::move(value);
        return setting;
    }
};

}  // namespace engine
