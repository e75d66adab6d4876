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
        case 9: return kind == K::Keys;
        case 10: return kind == K::Drawing;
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
    SceneBuilder(const engine::ClassRegistry& classes, std::string name)
        : classes_(&classes), name_(std::move(name)), file_("scenes/" + name_ + ".json") {}

    // Adds an object and returns its index. The list is the scene order, depth
    // first: add each object after its parent and its parent's earlier descendants.
    int object(std::string name, int parent = -1, bool active = true) {
        if (parent >= objectCount()) throw std::invalid_argument("parent added after child");
        objects_.push_back({std::move(name), parent, active, {}});
        return objectCount() - 1;
    }

    // To any object added so far, in any order: def() lays the scene out.
    ComponentSetter add(int object, std::string_view className) {
        const engine::ClassInfo* cls = classes_->find(className);
        if (cls == nullptr) throw std::invalid_argument("unknown class " + std::string(className));
        auto& components = objectDraft(object).components;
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

    int objectCount() const { return static_cast<int>(objects_.size()); }
    // The scene as the engine holds it.
    engine::SceneDef def() const {
        engine::SceneDef def;
        def.name = name_;
        def.file = file_;
        for (const ObjectDraft& object : objects_) {
            def.addObject(object.name, object.parent, object.active);
            for (const ComponentDraft& component : object.components) {
                def.addComponent(component.cls);
                for (const engine::FieldSetting& setting : component.settings)
                    def.addSetting(setting.field, setting.value);
            }
        }
        return def;
    }

private:
    friend class ComponentSetter;

    struct ComponentDraft {
        const engine::ClassInfo* cls;
        std::vector<engine::FieldSetting> settings;
    };
    struct ObjectDraft {
        std::string name;
        int parent;
        bool active;
        std::vector<ComponentDraft> components;
    };

    ObjectDraft& objectDraft(int object) {
        if (object < 0 || object >= objectCount()) throw std::invalid_argument("no object " + std::to_string(object));
        return objects_[static_cast<std::size_t>(object)];
    }
    ComponentDraft& componentDraft(int object, std::size_t component) {
        return objectDraft(object).components.at(component);
    }
    // Filled in place: GCC 12 at -O2 warns falsely (-Wmaybe-uninitialized) about the
    // variant of a braced FieldSetting temporary.
    static void addSetting(ComponentDraft& component, const engine::FieldInfo* field, engine::FieldValue value) {
        engine::FieldSetting& setting = component.settings.emplace_back();
        setting.field = field;
        setting.value = std::move(value);
    }

    const engine::ClassRegistry* classes_;
    std::string name_, file_;
    std::vector<ObjectDraft> objects_;
};

inline ComponentSetter& ComponentSetter::set(std::string_view fieldName, engine::FieldValue value) {
    SceneBuilder::ComponentDraft& component = scene_->componentDraft(object_, component_);
    const engine::FieldInfo* field = component.cls->field(fieldName);
    const std::string where = component.cls->name + "." + std::string(fieldName);
    if (field == nullptr || !field->sceneSet) throw std::invalid_argument("no scene-set field " + where);
    if (!detail::fits(value, field->kind)) throw std::invalid_argument("wrong value type for " + where);
    if (const auto* target = std::get_if<engine::ObjectIndex>(&value))
        scene_->objectDraft(target->index);  // throws for an object not added yet
    SceneBuilder::addSetting(component, field, std::move(value));
    return *this;
}

inline ComponentSetter& ComponentSetter::setUnchecked(std::string_view fieldName, engine::FieldValue value) {
    SceneBuilder::ComponentDraft& component = scene_->componentDraft(object_, component_);
    const engine::FieldInfo* field = component.cls->field(fieldName);
    if (field == nullptr) throw std::invalid_argument("no field " + component.cls->name + "." + std::string(fieldName));
    SceneBuilder::addSetting(component, field, std::move(value));
    return *this;
}

// Names the cases of a TEST_P table by their `name` member.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

}  // namespace testsupport
