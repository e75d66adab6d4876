#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace platform {

// A handler bound to a widget in the scene: the public handler `handler` of the
// component of class `className` on `target`.
struct HandlerBinding {
    Ref<GameObject> target;
    std::string className;
    std::string handler;
};

// SceneName is text that names a scene of the build list, checked when content loads.
enum class FieldKind { Bool, Int, Float, Text, SceneName, Color, Object, ComponentRef, Clip, ClipList, Bindings };

struct FieldInfo {
    std::string name;
    std::string heading;  // the inspector heading this field opens, or empty
    FieldKind kind;
    bool sceneSet;                           // false: run-time state, read-only for tools
    std::type_index refType = typeid(void);  // ComponentRef: the component type referenced
    std::function<void*(Component&)> address = nullptr;
};

struct HandlerInfo {
    std::string name;
    std::function<void(Component&)> call;
};

// A process-wide value of a class, for tools and tests to read.
struct GlobalInfo {
    std::string name;
    FieldKind kind;
    void* address;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    // Further types a lookup by type finds it as (an engine audio player is an AudioSource).
    std::vector<std::type_index> alsoFoundAs;
    std::function<std::shared_ptr<Component>()> create;
    std::vector<FieldInfo> fields;  // declared order
    std::vector<HandlerInfo> handlers;
    std::vector<GlobalInfo> globals;

    const FieldInfo* field(std::string_view fieldName) const {
        for (const FieldInfo& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
    const HandlerInfo* handler(std::string_view handlerName) const {
        for (const HandlerInfo& h : handlers)
            if (h.name == handlerName) return &h;
        return nullptr;
    }
    const GlobalInfo* global(std::string_view globalName) const {
        for (const GlobalInfo& g : globals)
            if (g.name == globalName) return &g;
        return nullptr;
    }
    bool foundAs(std::type_index wanted) const {
        if (wanted == type) return true;
        for (std::type_index t : alsoFoundAs)
            if (t == wanted) return true;
        return false;
    }
};

namespace detail {
template <class M>
struct FieldKindOf;
template <>
struct FieldKindOf<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
};
template <>
struct FieldKindOf<std::int32_t> {
    static constexpr FieldKind kind = FieldKind::Int;
};
template <>
struct FieldKindOf<float> {
    static constexpr FieldKind kind = FieldKind::Float;
};
template <>
struct FieldKindOf<std::string> {
    static constexpr FieldKind kind = FieldKind::Text;
};
template <>
struct FieldKindOf<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
};
template <>
struct FieldKindOf<AudioClip> {
    static constexpr FieldKind kind = FieldKind::Clip;
};
template <>
struct FieldKindOf<std::vector<AudioClip>> {
    static constexpr FieldKind kind = FieldKind::ClipList;
};
template <>
struct FieldKindOf<std::vector<HandlerBinding>> {
    static constexpr FieldKind kind = FieldKind::Bindings;
};
template <class T>
struct FieldKindOf<Ref<T>> {
    static constexpr FieldKind kind = std::is_same_v<T, GameObject> ? FieldKind::Object : FieldKind::ComponentRef;
};

template <class M>
struct RefTarget {
    using type = void;
};
template <class T>
struct RefTarget<Ref<T>> {
    using type = T;
};
}  // namespace detail

// Describes a class to the engine: its scene-set fields in declared order (with
// the inspector headings), its run-time fields, its public handlers and its
// process-wide values. A game class offers `static void describe(ClassBuilder<Self>&)`
// so that the builder can reach its private members.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(std::string name) {
        info_.name = std::move(name);
        info_.type = typeid(T);
        if constexpr (!std::is_abstract_v<T>) info_.create = [] { return std::make_shared<T>(); };
    }

    // The heading that the next field opens.
    ClassBuilder& heading(std::string text) {
        pendingHeading_ = std::move(text);
        return *this;
    }
    template <class M>
    ClassBuilder& field(std::string name, M T::*member) {
        return add(std::move(name), member, true);
    }
    // A text field that names a scene: content may only name scenes of the build list.
    ClassBuilder& sceneName(std::string name, std::string T::*member) {
        add(std::move(name), member, true);
        info_.fields.back().kind = FieldKind::SceneName;
        return *this;
    }
    template <class M>
    ClassBuilder& runtime(std::string name, M T::*member) {
        return add(std::move(name), member, false);
    }
    template <class M>
    ClassBuilder& global(std::string name, M* value) {
        info_.globals.push_back({std::move(name), detail::FieldKindOf<M>::kind, value});
        return *this;
    }
    ClassBuilder& handler(std::string name, void (T::*method)()) {
        info_.handlers.push_back({std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    template <class Interface>
    ClassBuilder& foundAs() {
        info_.alsoFoundAs.push_back(typeid(Interface));
        return *this;
    }

    ClassInfo build() { return std::move(info_); }

private:
    template <class M>
    ClassBuilder& add(std::string name, M T::*member, bool sceneSet) {
        FieldInfo f{std::move(name), std::exchange(pendingHeading_, {}), detail::FieldKindOf<M>::kind, sceneSet};
        using Target = typename detail::RefTarget<M>::type;
        if constexpr (!std::is_void_v<Target>) f.refType = typeid(Target);
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    ClassInfo info_;
    std::string pendingHeading_;
};

template <class T>
ClassInfo describeClass(std::string name) {
    ClassBuilder<T> builder(std::move(name));
    T::describe(builder);
    return builder.build();
}

// Every class that scene files may name.
class ClassRegistry {
public:
    void add(ClassInfo info) { classes_.push_back(std::make_unique<ClassInfo>(std::move(info))); }
    const ClassInfo* find(std::string_view name) const {
        for (const auto& c : classes_)
            if (c->name == name) return c.get();
        return nullptr;
    }
    const std::vector<std::unique_ptr<ClassInfo>>& all() const { return classes_; }

private:
    std::vector<std::unique_ptr<ClassInfo>> classes_;
};

}  // namespace platform
