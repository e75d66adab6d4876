#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/class_registry.h"
#include "engine/content.h"

namespace frontend {

// Notices edits of the content folder's files while the game runs, and reads the
// folder again as `garage check` would: a good read becomes the content of the next
// scene load, a bad one is reported with check's message while the last good
// content stays in use.
class ContentWatcher {
public:
    ContentWatcher(std::filesystem::path folder, const engine::ClassRegistry& classes);

    struct Reread {
        std::unique_ptr<engine::Content> content;  // none when the files were refused
        std::string problem;                       // "FILE:LINE:COLUMN: what", as check prints it
    };
    // Looks at the files, at most every kLookEvery seconds of `now`; none while they
    // are as they were at the last look.
    std::optional<Reread> poll(double now);

    static constexpr double kLookEvery = 0.5;

private:
    struct Stamp {
        std::string path;
        std::filesystem::file_time_type written;
        std::uintmax_t size;
        bool operator==(const Stamp&) const = default;
    };
    std::vector<Stamp> stamps() const;

    std::filesystem::path folder_;
    const engine::ClassRegistry& classes_;
    std::vector<Stamp> last_;
    double lookedAt_ = 0;
};

}  // namespace frontend
