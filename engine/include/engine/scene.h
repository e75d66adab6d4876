#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/class_registry.h"
#include "platform/component.h"

namespace engine {

struct ComponentRecord {
    const engine::ClassInfo* cls = nullptr;
    std::shared_ptr<platform::Component> component;
    bool started = false;  // its start hook has run
};

// The engine's scene node, as tools and the runner see it.
class SceneObject;

class Scene {
public:
    virtual const std::string& name() const = 0;
    virtual int buildIndex() const = 0;
    // Scene order: depth first.
    virtual const std::vector<SceneObject*>& objects() const = 0;
    // A path "Root/Child/Leaf", or a bare name that is unique in the scene.
    virtual SceneObject* find(std::string_view pathOrName) const = 0;

protected:
    ~Scene() = default;
};

}  // namespace engine
