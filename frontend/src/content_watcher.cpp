/*
 * Watches a folder by comparing stamps (path, write time and size) of its files, and loads the
 * content again when they differ. The constructor takes the first stamps, so poll reports only
 * changes made after it.
 */
#include "frontend/content_watcher.h"

#include <algorithm>
#include <system_error>

namespace frontend {

ContentWatcher::ContentWatcher(std::filesystem::path folder, const engine::ClassRegistry& classes)
    : folder_(std::move(folder)), classes_(classes), last_(stamps()) {}

std::vector<ContentWatcher::Stamp> ContentWatcher::stamps() const {
    std::vector<Stamp> found;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        found.push_back({it->path().string(), it->last_write_time(error), it->file_size(error)});
    }
    // Directory iteration has no set order, so unsorted stamps of an untouched folder could
    // compare as different.
    std::sort(found.begin(), found.end(), [](const Stamp& a, const Stamp& b) { return a.path < b.path; });
    return found;
}

std::optional<ContentWatcher::Reread> ContentWatcher::poll(double now) {
    if (now - lookedAt_ < kLookEvery) return std::nullopt;
    lookedAt_ = now;
    std::vector<Stamp> current = stamps();
    if (current == last_) return std::nullopt;
    // Stored before loading, so a broken edit is reported once and not retried until the files
    // change again.
    last_ = std::move(current);
    Reread reread;
    try {
        reread.content = engine::Content::load(folder_, classes_);
    } catch (const engine::ContentError& error) {
        reread.problem = error.what();
    }
    return reread;
}

}  // namespace frontend
