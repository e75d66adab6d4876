#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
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

// SceneName is text that names a scene of the build list, checked when content loads;
// Keys the keys that press a button, Drawing an art file's picture (the engine's own).
enum class FieldKind {
    Bool,
    Int,
    Float,
    Text,
    SceneName,
    Color,
    Object,
    ComponentRef,
    Clip,
    ClipList,
    Bindings,
    Keys,
    Drawing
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

// One field as a class describes it. `offset` is counted from the component's
// Component base, so the engine reaches the field of any instance by adding it.
struct FieldDescription {
    std::string name;
    std::string heading;  // the inspector heading this field opens, or empty
    FieldKind kind;
    bool sceneSet;                           // false: run-time state, read-only for tools
    std::type_index refType = typeid(void);  // ComponentRef: the component type referenced
    std::ptrdiff_t offset = 0;
};

// Where a class's description goes; the engine implements it.
class ClassDescriber {
public:
    virtual void field(FieldDescription field) = 0;
    virtual void handler(std::string name, std::function<void(Component&)> call) = 0;
    virtual void global(std::string name, FieldKind kind, void* address) = 0;
    virtual void foundAs(std::type_index type) = 0;

protected:
    ~ClassDescriber() = default;
};

// Describes a class to the engine: its scene-set fields in declared order (with
// the inspector headings), its run-time fields, its public handlers and its
// process-wide values. A game class offers `static void describe(ClassBuilder<Self>&)`
// so that the builder can reach its private members. `probe` is an instance the
// engine made for measuring where each field lies.
template <class T>
class ClassBuilder {
public:
    ClassBuilder(ClassDescriber& describer, const T& probe) : describer_(describer), probe_(probe) {}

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
        return add(std::move(name), member, true, FieldKind::SceneName);
    }
    template <class M>
    ClassBuilder& runtime(std::string name, M T::*member) {
        return add(std::move(name), member, false);
    }
    template <class M>
    ClassBuilder& global(std::string name, M* value) {
        describer_.global(std::move(name), detail::FieldKindOf<M>::kind, value);
        return *this;
    }
    ClassBuilder& handler(std::string name, void (T::*method)()) {
        describer_.handler(std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); });
        return *this;
    }
    template <class Interface>
    ClassBuilder& foundAs() {
        describer_.foundAs(typeid(Interface));
        return *this;
    }

private:
    template <class M>
    ClassBuilder& add(std::string name, M T::*member, bool sceneSet, FieldKind kind = detail::FieldKindOf<M>::kind) {
        FieldDescription f{std::move(name), std::exchange(pendingHeading_, {}), kind, sceneSet};
        using Target = typename detail::RefTarget<M>::type;
        if constexpr (!std::is_void_v<Target>) {
            // The engine binds the field through its RefBase, at the field's own address.
            static_assert(sizeof(M) == sizeof(RefBase) && std::is_standard_layout_v<M>);
            f.refType = typeid(Target);
        }
        const auto* base = reinterpret_cast<const unsigned char*>(static_cast<const Component*>(&probe_));
        f.offset = reinterpret_cast<const unsigned char*>(&(probe_.*member)) - base;
        describer_.field(std::move(f));
        return *this;
    }

    ClassDescriber& describer_;
    const T& probe_;
    std::string pendingHeading_;
};

}  // namespace platform
