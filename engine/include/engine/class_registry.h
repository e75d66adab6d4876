#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/component_pool.h"
#include "engine/equal_strings.h"
#include "platform/class_builder.h"
#include "platform/component.h"

namespace engine {

using platform::FieldKind;

struct FieldInfo : platform::FieldDescription {
    // A rule stricter than the field's kind (a number's range, a text's form), checked
    // as content is read: what is wrong with `value`, which points to a value of the
    // field's own type, or empty when it holds. Null: the kind is the whole rule.
    std::string (*rule)(const void* value) = nullptr;

    void* address(platform::Component& component) const {
        return reinterpret_cast<unsigned char*>(&component) + offset;
    }
    const void* address(const platform::Component& component) const {
        return reinterpret_cast<const unsigned char*>(&component) + offset;
    }
};

struct HandlerInfo {
    std::string name;
    std::function<void(platform::Component&)> call;
};

// A process-wide value of a class, for tools and tests to read.
struct GlobalInfo {
    std::string name;
    FieldKind kind;
    void* address;
};

// Everything the engine knows of one class that scene files may name.
struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    // Further types a lookup by type finds it as (an engine audio player is an AudioSource).
    std::vector<std::type_index> alsoFoundAs;
    // Makes a component with its initial values, in `pool`: null for a class that
    // scene files may name but not create.
    std::shared_ptr<platform::Component> (*make)(ComponentPool& pool) = nullptr;
    PoolHandle pool;
    std::vector<FieldInfo> fields;  // declared order
    std::vector<HandlerInfo> handlers;
    std::vector<GlobalInfo> globals;
    // The bodies each component of this class puts into its scene's physics world,
    // counted against the limit on bodies per scene as content is read.
    std::uint32_t bodies = 0;

    bool creatable() const { return make != nullptr; }
    std::shared_ptr<platform::Component> create() const { return make(*pool); }

    const FieldInfo* field(std::string_view fieldName) const {
        for (const FieldInfo& f : fields)
            if (equalStrings(f.name, fieldName)) return &f;
        return nullptr;
    }
    const HandlerInfo* handler(std::string_view handlerName) const {
        for (const HandlerInfo& h : handlers)
            if (equalStrings(h.name, handlerName)) return &h;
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

// Collects what a class's describe() says into its ClassInfo.
class InfoDescriber final : public platform::ClassDescriber {
public:
    explicit InfoDescriber(ClassInfo& info) : info_(info) {}
    void field(platform::FieldDescription field) override { info_.fields.push_back({std::move(field)}); }
    void handler(std::string name, std::function<void(platform::Component&)> call) override {
        info_.handlers.push_back({std::move(name), std::move(call)});
    }
    void global(std::string name, FieldKind kind, void* address) override {
        info_.globals.push_back({std::move(name), kind, address});
    }
    void foundAs(std::type_index type) override { info_.alsoFoundAs.push_back(type); }

private:
    ClassInfo& info_;
};

}  // namespace detail

// The description of component class T under the name scene files use. T offers
// `static void describe(platform::ClassBuilder<T>&)`.
template <class T>
ClassInfo describeClass(std::string name) {
    ClassInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    info.make = [](ComponentPool& pool) -> std::shared_ptr<platform::Component> {
        return std::allocate_shared<T>(PoolAllocator<T>(pool));
    };
    detail::InfoDescriber describer(info);
    const T probe;
    platform::ClassBuilder<T> builder(describer, probe);
    T::describe(builder);
    return info;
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

}  // namespace engine
