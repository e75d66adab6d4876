/*
 * Builds the text of an error and sends it out. hookFailed() sorts the caught exception by type,
 * has one line made from the hook site, and passes it to report(), which writes to the sink or
 * standard error and, while tracing, to the trace too. For a missing reference the line names a
 * field, found by the address the exception carries: first in the failing component, then across
 * the scene given to the reporter.
 */
#include "world/hook_errors.h"

#include <iostream>

#include "engine/scene_object.h"
#include "platform/ref.h"

namespace engine {

namespace {

using platform::FieldKind;

// Compares where the field lies, not what it refers to, so two fields naming the same object are
// told apart. A handle read from a local copy matches no field and gives nullptr.
const engine::FieldInfo* referenceFieldAt(const engine::ClassInfo& cls, platform::Component& component,
                                          const void* where) {
    for (const engine::FieldInfo& field : cls.fields) {
        const bool isReference = field.kind == FieldKind::Object || field.kind == FieldKind::ComponentRef;
        if (isReference && field.address(component) == where) return &field;
    }
    return nullptr;
}

struct FieldOwner {
    const engine::ClassInfo* cls = nullptr;
    const SceneObject* object = nullptr;
    const engine::FieldInfo* field = nullptr;
};

FieldOwner ownerInScene(const Scene& scene, const void* where) {
    for (const SceneObject* object : scene.objects())
        for (const ComponentRecord& record : object->components())
            if (const engine::FieldInfo* field = referenceFieldAt(*record.cls, *record.component, where))
                return {record.cls, object, field};
    return {};
}

}  // namespace

void ErrorReporter::report(std::string_view text) {
    if (sink_ != nullptr)
        sink_->error(text);
    else
        std::cerr << text << '\n';
    if (tracer_.on()) tracer_.event(std::string("error ").append(text));
}

void ErrorReporter::hookFailed(const HookSite& site, std::exception_ptr error) {
    // An exception_ptr cannot be inspected directly; rethrowing it here lets the catch clauses
    // pick the wording.
    try {
        std::rethrow_exception(error);
    } catch (const platform::MissingReferenceError& missing) {
        report(missingReferenceText(site, missing.where()));
    } catch (const std::exception& failure) {
        report(failureText(site, failure.what()));
    } catch (...) {
        report(failureText(site, "an exception that is not a std::exception"));
    }
}

std::string ErrorReporter::missingReferenceText(const HookSite& site, const void* where) const {
    // Mostly it is a field of the failing component itself; a listener or a call into
    // another component may have read one of that component's fields instead.
    FieldOwner owner;
    if (site.cls != nullptr && site.component != nullptr) {
        if (const engine::FieldInfo* field = referenceFieldAt(*site.cls, *site.component, where))
            owner = {site.cls, site.object, field};
    }
    if (owner.field == nullptr && scene_ != nullptr) owner = ownerInScene(*scene_, where);
    // With no field found, the blame falls on the hook's own site and the field prints as "?", as
    // in "missing reference: Button.? on object".
    if (owner.field == nullptr) owner = {site.cls, site.object, nullptr};

    if (owner.cls == nullptr || owner.object == nullptr)
        return std::string("missing reference in ").append(site.hook).append(" in scene ").append(sceneName(site));
    return std::string("missing reference: ")
        .append(owner.cls->name)
        .append(".")
        .append(owner.field != nullptr ? owner.field->name : "?")
        .append(" on object ")
        .append(owner.object->path())
        .append(" in scene ")
        .append(owner.object->scene().name());
}

std::string ErrorReporter::failureText(const HookSite& site, std::string_view what) const {
    std::string text = "error in ";
    if (site.cls != nullptr && site.object != nullptr)
        text.append(site.cls->name).append(".").append(site.hook).append(" on object ").append(site.object->path());
    else
        text.append(site.hook);
    return text.append(" in scene ").append(sceneName(site)).append(": ").append(what);
}

// The object's own scene wins over the reporter's; with neither, the name is empty and the message
// still goes out.
std::string ErrorReporter::sceneName(const HookSite& site) const {
    if (site.object != nullptr) return site.object->scene().name();
    return scene_ != nullptr ? scene_->name() : std::string();
}

}  // namespace engine
