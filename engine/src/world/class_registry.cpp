/*
 * Boils the registered classes down to one 64-bit number: fingerprint() writes their names, type
 * names, fields and handlers into a byte string, in registration order, and hashes it. The result
 * is kept in fingerprint_, so later calls return at once.
 */
#include "engine/class_registry.h"

#include <string>

#include "content/content_hash.h"

namespace engine {

namespace {

// The length goes in front so that neighbouring texts cannot run together: "ab" then "c" gives
// other bytes than "a" then "bc".
void put(std::string& out, std::string_view text) {
    const auto size = static_cast<std::uint32_t>(text.size());
    out.append(reinterpret_cast<const char*>(&size), sizeof size);
    out.append(text);
}

void put(std::string& out, std::uint8_t value) {
    out.push_back(static_cast<char>(value));
}

}  // namespace

std::uint64_t ClassRegistry::fingerprint() const {
    // Relaxed order is enough, as the number is the only thing passed between threads.
    if (const std::uint64_t known = fingerprint_.load(std::memory_order_relaxed); known != 0) return known;
    std::string out;
    for (const auto& cls : classes_) {
        put(out, cls->name);
        put(out, cls->type.name());
        for (const std::type_index& also : cls->alsoFoundAs) put(out, also.name());
        put(out, std::to_string(cls->fields.size()));
        for (const FieldInfo& field : cls->fields) {
            put(out, field.name);
            put(out, static_cast<std::uint8_t>(field.kind));
            put(out, static_cast<std::uint8_t>(field.sceneSet));
            put(out, field.refType.name());
        }
        put(out, std::to_string(cls->handlers.size()));
        for (const HandlerInfo& handler : cls->handlers) put(out, handler.name);
    }
    std::uint64_t hash = contentHash(out);
    if (hash == 0) hash = 1;  // 0 stands for "not worked out"
    fingerprint_.store(hash, std::memory_order_relaxed);
    return hash;
}

}  // namespace engine
