#include "engine/src/content_folder.h"

#include <algorithm>
#include <system_error>

#include "engine/content.h"
#include "engine/src/content_file.h"

namespace engine {

namespace fs = std::filesystem;

ContentFolder::ContentFolder(const fs::path& folder) {
    std::error_code error;
    root_ = fs::canonical(folder, error);
    if (error || !fs::is_directory(root_, error))
        throw ContentError(folder.string() + ": there is no content folder here");
}

std::optional<ContentFile> ContentFolder::find(std::string_view written, std::string_view what,
                                               std::string& problem) const {
    const std::string quoted = inQuotes(written);
    if (written.empty()) {
        problem = "the path of the " + std::string(what) + " is empty";
        return std::nullopt;
    }
    // A file name ends at a NUL, so the path would name another file than it shows.
    if (written.find('\0') != std::string_view::npos) {
        problem = "the path " + quoted + " holds a NUL character (\\u0000), which no file name can hold";
        return std::nullopt;
    }
    const fs::path path(written);
    if (path.has_root_name() || path.has_root_directory()) {
        problem = quoted + " is an absolute path; paths in content are relative to the content folder";
        return std::nullopt;
    }
    const fs::path normal = path.lexically_normal();
    if (*normal.begin() == "..") {
        problem = quoted + " leads out of the content folder";
        return std::nullopt;
    }
    std::error_code error;
    const fs::path location = fs::weakly_canonical(root_ / normal, error);
    if (error) {
        problem = "the " + std::string(what) + " " + quoted + " cannot be found: " + error.message();
        return std::nullopt;
    }
    if (!contains(location)) {
        problem = quoted + " leads out of the content folder through a link";
        return std::nullopt;
    }
    const fs::file_status status = fs::status(location, error);
    if (!fs::exists(status)) {
        problem = "the " + std::string(what) + " " + quoted + " does not exist";
        return std::nullopt;
    }
    // Anything but a regular file (a folder, a pipe that would block the reader) is refused.
    if (!fs::is_regular_file(status)) {
        problem = "the " + std::string(what) + " " + quoted + " is not a file";
        return std::nullopt;
    }
    return ContentFile{normal.generic_string(), location};
}

bool ContentFolder::contains(const fs::path& location) const {
    return std::mismatch(root_.begin(), root_.end(), location.begin(), location.end()).first == root_.end();
}

}  // namespace engine
