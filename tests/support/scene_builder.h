#pragma once

// Scenes made in code for the tests of the engine, the game and the front end: one
// builder against any class registry, which refuses a typo at once.
//
//     testsupport::SceneBuilder menu(classes, "m");
//     const int car = menu.object("Car1", -1, false);
//     const int garage = menu.object("Garage");
//     menu.add(garage, "MenuMAnager").set("araba1", testsupport::ref(car));
//     menu.with(car, "Sprite", {{"x", 4.0f}});

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/class_registry.h"
#include "engine/scene_def.h"

namespace testsupport {

// A field value naming another object of the same scene, by its object index.
inline engine::ObjectIndex ref(int objectIndex) {
    return {objectIndex};
}

// A widget binding: the handler `handler` of the `className` component on `target`.
inline engine::BindingDef bind(int target, std::string className, std::string handler) {
    return {{target}, std::move(className), std::move(handler)};
}

namespace detail {
inline bool fits(const engine::FieldValue& value, platform::FieldKind kind) {
    using K = platform::FieldKind;
    switch (value.index()) {
        case 0: return kind == K::Bool;
        case 1: return kind == K::Int;
        case 2: return kind == K::Float;
        case 3: return kind == K::Text || kind == K::SceneName;
        case 4: return kind == K::Color;
        case 5: return kind == K::Object || kind == K::ComponentRef;
        case 6: return kind == K::Clip;
        case 7: return kind == K::ClipList;
        case 8: return kind == K::Bindings;
        default: return false;
    }
}
}  // namespace detail

class SceneBuilder;

// Sets scene values on one component of a SceneBuilder, by field name. A wrong
// field name or a value of the wrong type throws std::invalid_argument at once, so
// a typo in a test fails loudly instead of leaving a field unset.
class ComponentSetter {
public:
    ComponentSetter(SceneBuilder& scene, int object, std::size_t component)
        : scene_(&scene), object_(object), component_(component) {}
    ComponentSetter& set(std::string_view fieldName, engine::FieldValue value);
    // Stores the value as given, of any type and naming any object, so that a test
    // can show how the engine itself refuses it; the field must exist.
    ComponentSetter& setUnchecked(std::string_view fieldName, engine::FieldValue value);

private:
    SceneBuilder* scene_;
    int object_;
    std::size_t component_;
};

class SceneBuilder {
public:
    SceneBuilder(const engine::ClassRegistry& classes, std::string name) : classes_(&classes) {
        def_.file = "scenes/" + name + ".json";
        def_.name = std::move(name);
    }

    // Adds an object and returns its index. The list is the scene order, depth
    // first: add each object after its parent and its parent's earlier descendants.
    int object(std::string name, int parent = -1, bool active = true) {
        if (parent >= static_cast<int>(def_.objects.size())) throw std::invalid_argument("parent added after child");
        def_.objects.push_back({std::move(name), parent, active, {}});
        return static_cast<int>(def_.objects.size()) - 1;
    }

    ComponentSetter add(int object, std::string_view className) {
        const engine::ClassInfo* cls = classes_->find(className);
        if (cls == nullptr) throw std::invalid_argument("unknown class " + std::string(className));
        auto& components = objectDef(object).components;
        components.push_back({cls, {}});
        return {*this, object, components.size() - 1};
    }

    // A component with its values in one go; each value goes through set().
    SceneBuilder& with(int object, std::string_view className,
                       std::vector<std::pair<std::string, engine::FieldValue>> values = {}) {
        ComponentSetter component = add(object, className);
        for (auto& [fieldName, value] : values) component.set(fieldName, std::move(value));
        return *this;
    }
    SceneBuilder& withUnchecked(int object, std::string_view className,
                                std::vector<std::pair<std::string, engine::FieldValue>> values) {
        ComponentSetter component = add(object, className);
        for (auto& [fieldName, value] : values) component.setUnchecked(fieldName, std::move(value));
        return *this;
    }

    engine::ObjectDef& objectDef(int object) {
        if (object < 0 || object >= static_cast<int>(def_.objects.size()))
            throw std::invalid_argument("no object " + std::to_string(object));
        return def_.objects[static_cast<std::size_t>(object)];
    }
    int objectCount() const { return static_cast<int>(def_.objects.size()); }
    const engine::SceneDef& def() const { return def_; }

private:
    const engine::ClassRegistry* classes_;
    engine::SceneDef def_;
};

// Appends a scene value, filled in place: GCC 12 at -O2 warns falsely
// (-Wmaybe-uninitialized) about the variant of a braced FieldSetting temporary, and
// clang 14 has no aggregate initialisation from parentheses.
inline void addSetting(engine::ComponentDef& component, const engine::FieldInfo* field, engine::FieldValue value) {
    engine::FieldSetting& setting = component.settings.emplace_back();
    setting.field = field;
    setting.value = std::move(value);
}

inline ComponentSetter& ComponentSetter::set(std::string_view fieldName, engine::FieldValue value) {
    engine::ComponentDef& component = scene_->objectDef(object_).components.at(component_);
    const engine::FieldInfo* field = component.cls->field(fieldName);
    const std::string where = component.cls->name + "." + std::string(fieldName);
    if (field == nullptr || !field->sceneSet) throw std::invalid_argument("no scene-set field " + where);
    if (!detail::fits(value, field->kind)) throw std::invalid_argument("wrong value type for " + where);
    if (const auto* target = std::get_if<engine::ObjectIndex>(&value))
        scene_->objectDef(target->index);  // throws for an object not added yet
    addSetting(component, field, std::move(value));
    return *this;
}

inline ComponentSetter& ComponentSetter::setUnchecked(std::string_view fieldName, engine::FieldValue value) {
    engine::ComponentDef& component = scene_->objectDef(object_).components.at(component_);
    const engine::FieldInfo* field = component.cls->field(fieldName);
    if (field == nullptr) throw std::invalid_argument("no field " + component.cls->name + "." + std::string(fieldName));
    addSetting(component, field, std::move(value));
    return *this;
}

// Names the cases of a TEST_P table by their `name` member.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

}  // namespace testsupport
