#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_data.h"
#include "content/content_hash.h"
#include "engine/class_registry.h"
#include "engine/limits.h"

namespace engine {

// A content file as the loader read it, for telling later whether it changed.
struct ReadFile {
    std::string relative;
    std::uint64_t hash = 0;
};

// Checked content kept between runs, in a binary form, one file per content folder
// in `cacheFolder`. A kept form is believed only when its format version, the class
// registry it was checked against, its own checksum and the hash of every file it
// was made from all match; anything else is read from the files again.
class ContentCache {
public:
    ContentCache(std::filesystem::path cacheFolder, const std::filesystem::path& contentFolder,
                 const ClassRegistry& classes, const limits::ContentLimits& limits);

    // Fills `data` from the kept form; false, with `data` untouched, when there is none
    // that can be believed.
    bool read(Content::Data& data) const;
    // Keeps `data`, made from `files`; a cache that cannot be written is left alone.
    void write(const Content::Data& data, const std::vector<ReadFile>& files) const;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path contentFolder_;
    const ClassRegistry& classes_;
    std::filesystem::path file_;  // empty when there is no content folder to keep
    limits::ContentLimits limits_;
    std::uint64_t fingerprint_;  // of the registry, the limits and the format
};

}  // namespace engine
