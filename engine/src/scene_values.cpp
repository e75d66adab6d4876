#include "engine/src/scene_values.h"

#include <string>
#include <variant>

namespace engine {

namespace {

using platform::FieldKind;

template <class T>
bool store(void* field, const FieldValue& value) {
    const T* given = std::get_if<T>(&value);
    if (given == nullptr) return false;
    *static_cast<T*>(field) = *given;
    return true;
}

// Every Ref<T> is a RefBase and nothing more, and standard-layout, so the field's
// address is also the address of its RefBase.
platform::RefBase& refAt(void* field) {
    return *static_cast<platform::RefBase*>(field);
}

SceneObject* objectAt(ObjectIndex index, const std::vector<SceneObject*>& objects, std::string& problem) {
    if (index.index == -1) return nullptr;
    if (index.index < -1 || index.index >= static_cast<int>(objects.size())) {
        problem = "object index " + std::to_string(index.index) + " is not in the scene";
        return nullptr;
    }
    return objects[static_cast<std::size_t>(index.index)];
}

std::string storeReference(void* field, const engine::FieldInfo& info, const FieldValue& value,
                           const std::vector<SceneObject*>& objects) {
    const ObjectIndex* index = std::get_if<ObjectIndex>(&value);
    if (index == nullptr) return "the value is not an object";
    std::string problem;
    SceneObject* object = objectAt(*index, objects, problem);
    if (object == nullptr) {
        refAt(field).reset();
        return problem;
    }
    if (info.kind == FieldKind::Object) {
        refAt(field) = object->ref();
        return {};
    }
    const ComponentRecord* record = object->findByType(info.refType);
    if (record == nullptr) return "object " + object->path() + " carries no component of the referenced type";
    refAt(field) = record->component->handle();
    return {};
}

std::string storeBindings(void* field, const FieldValue& value, const std::vector<SceneObject*>& objects) {
    const auto* given = std::get_if<std::vector<BindingDef>>(&value);
    if (given == nullptr) return "the value is not a list of handler bindings";
    std::vector<platform::HandlerBinding> bindings;
    bindings.reserve(given->size());
    for (const BindingDef& binding : *given) {
        std::string problem;
        SceneObject* target = objectAt(binding.target, objects, problem);
        if (!problem.empty()) return problem;
        bindings.push_back({target != nullptr ? target->ref() : platform::Ref<platform::GameObject>(),
                            binding.className, binding.handler});
    }
    *static_cast<std::vector<platform::HandlerBinding>*>(field) = std::move(bindings);
    return {};
}

}  // namespace

std::string applySceneValue(platform::Component& component, const FieldSetting& setting,
                            const std::vector<SceneObject*>& objects) {
    if (setting.field == nullptr) return "the setting names no field";
    void* field = setting.field->address(component);
    const FieldValue& value = setting.value;
    bool stored = false;
    switch (setting.field->kind) {
        case FieldKind::Bool: stored = store<bool>(field, value); break;
        case FieldKind::Int: stored = store<std::int32_t>(field, value); break;
        case FieldKind::Float:
            // Content made in code may write a whole number for a float.
            if (const std::int32_t* whole = std::get_if<std::int32_t>(&value)) {
                *static_cast<float*>(field) = static_cast<float>(*whole);
                stored = true;
            } else {
                stored = store<float>(field, value);
            }
            break;
        case FieldKind::Text:
        case FieldKind::SceneName: stored = store<std::string>(field, value); break;
        case FieldKind::Color: stored = store<platform::Color>(field, value); break;
        case FieldKind::Clip: stored = store<platform::AudioClip>(field, value); break;
        case FieldKind::ClipList: stored = store<std::vector<platform::AudioClip>>(field, value); break;
        case FieldKind::Object:
        case FieldKind::ComponentRef: return storeReference(field, *setting.field, value, objects);
        case FieldKind::Bindings: return storeBindings(field, value, objects);
    }
    return stored ? std::string() : "the value does not fit the field's type";
}

}  // namespace engine
