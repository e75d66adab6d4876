#pragma once

#include <typeindex>

#include "platform/component.h"

namespace engine {

class SceneObject;

// What a scene object asks of the world that holds it. The world implements it, so
// that objects never include the world.
class ObjectHost {
public:
    // Every setting of an object's active flag, also one that changes nothing (the trace).
    virtual void onSetActive(const SceneObject& object, bool value) = 0;
    // The object's flag changed: live flags, start and frame lists follow.
    virtual void activeChanged(SceneObject& object) = 0;
    virtual platform::Component* addComponent(SceneObject& object, std::type_index type) = 0;

protected:
    ~ObjectHost() = default;
};

}  // namespace engine
