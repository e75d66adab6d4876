#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace platform {
class Services;
}

namespace engine {

// The engine's way into a component: binding it to its object, services and
// handle, and calling its private hooks.
struct ComponentAccess {
    static void bind(platform::Component& component, platform::Ref<platform::GameObject> object,
                     platform::Services& services, platform::RefBase self) {
        component.object_ = object;
        component.services_ = &services;
        component.self_ = self;
    }
    static void awake(platform::Component& component) { component.awake(); }
    static void start(platform::Component& component) { component.start(); }
    static void update(platform::Component& component) { component.update(); }
};

}  // namespace engine
