#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/class_registry.h"
#include "platform/audio_clip.h"
#include "platform/color.h"

namespace engine {

// A scene as its file describes it, parsed and checked once; creating the scene
// (and creating it again, as a reload does) works from this without touching JSON.

// An object of the same scene, by its index in SceneDef::objects.
struct ObjectIndex {
    int index = -1;
};

struct BindingDef {
    ObjectIndex target;
    std::string className;
    std::string handler;
};

using FieldValue = std::variant<bool, std::int32_t, float, std::string, platform::Color, ObjectIndex,
                                platform::AudioClip, std::vector<platform::AudioClip>, std::vector<BindingDef>>;

struct FieldSetting {
    const engine::FieldInfo* field = nullptr;
    // ObjectIndex for Object and ComponentRef fields; the component a ComponentRef
    // names is found on that object when the scene is created (checked at parse time).
    FieldValue value;
};

struct ComponentDef {
    const engine::ClassInfo* cls = nullptr;
    std::vector<FieldSetting> settings;  // in the order the file gives them
};

struct ObjectDef {
    std::string name;
    int parent = -1;  // index in SceneDef::objects; parents come before their children
    bool active = true;
    std::vector<ComponentDef> components;
};

struct SceneDef {
    std::string name;
    std::string file;                // relative to the content folder, for messages
    std::vector<ObjectDef> objects;  // scene order: depth first, as the file lists them
};

}  // namespace engine
