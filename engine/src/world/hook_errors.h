#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/class_registry.h"
#include "engine/scene.h"
#include "engine/sinks.h"
#include "world/tracer.h"

namespace engine {

class SceneObject;

// The boundary an error is caught at: a hook, handler, listener or routine step of
// one component, or (no class) an ad-network answer.
struct HookSite {
    const engine::ClassInfo* cls = nullptr;
    platform::Component* component = nullptr;
    const SceneObject* object = nullptr;
    std::string_view hook;
};

// Turns what escaped a hook into one line for the error sink (standard error when
// none is set) and the trace. A missing reference is named by the field it was read
// through: "missing reference: CLASS.FIELD on object PATH in scene SCENE".
class ErrorReporter {
public:
    explicit ErrorReporter(const Tracer& tracer) : tracer_(tracer) {}

    void setSink(ErrorSink* sink) { sink_ = sink; }
    // The scene searched for the field behind a missing reference raised outside
    // the failing component's own fields (a listener, an ad-network answer).
    void setScene(const Scene* scene) { scene_ = scene; }

    void report(std::string_view text);
    void hookFailed(const HookSite& site, std::exception_ptr error);

    // Runs `fn` as one hook: whatever escapes it is reported and the caller goes on;
    // what `fn` did before it failed stays done.
    template <class Fn>
    void guard(const HookSite& site, Fn&& fn) {
        try {
            fn();
        } catch (...) {
            hookFailed(site, std::current_exception());
        }
    }

private:
    std::string missingReferenceText(const HookSite& site, const void* where) const;
    std::string failureText(const HookSite& site, std::string_view what) const;
    std::string sceneName(const HookSite& site) const;

    const Tracer& tracer_;
    ErrorSink* sink_ = nullptr;
    const Scene* scene_ = nullptr;
};

}  // namespace engine
