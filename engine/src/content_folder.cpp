#include "engine/src/content_folder.h"

#include <algorithm>
#include <system_error>

#include <sys/stat.h>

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
    // For a refusal only: most paths are found.
    const auto quoted = [written] { return inQuotes(written); };
    if (written.empty()) {
        problem = "the path of the " + std::string(what) + " is empty";
        return std::nullopt;
    }
    // A file name ends at a NUL, so the path would name another file than it shows.
    if (written.find('\0') != std::string_view::npos) {
        problem = "the path " + quoted() + " holds a NUL character (\\u0000), which no file name can hold";
        return std::nullopt;
    }
    const fs::path path(written);
    if (path.has_root_name() || path.has_root_directory()) {
        problem = quoted() + " is an absolute path; paths in content are relative to the content folder";
        return std::nullopt;
    }
    const fs::path normal = path.lexically_normal();
    if (*normal.begin() == "..") {
        problem = quoted() + " leads out of the content folder";
        return std::nullopt;
    }
    std::error_code error;
    // The common case in one look: a regular file, not a link, in a folder already resolved.
    if (const std::optional<fs::path>& folder = resolved(normal.parent_path()); folder && contains(*folder)) {
        fs::path location = *folder / normal.filename();
        struct stat status {};
        if (::lstat(location.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            return ContentFile{normal.generic_string(), std::move(location),
                               static_cast<std::uintmax_t>(status.st_size)};
    }
    // An existing file resolves in one step; only a missing one needs the slower form,
    // which resolves as much of the path as exists.
    fs::path location = fs::canonical(root_ / normal, error);
    if (error) location = fs::weakly_canonical(root_ / normal, error);
    if (error) {
        problem = "the " + std::string(what) + " " + quoted() + " cannot be found: " + error.message();
        return std::nullopt;
    }
    if (!contains(location)) {
        problem = quoted() + " leads out of the content folder through a link";
        return std::nullopt;
    }
    const fs::file_status status = fs::status(location, error);
    if (!fs::exists(status)) {
        problem = "the " + std::string(what) + " " + quoted() + " does not exist";
        return std::nullopt;
    }
    // Anything but a regular file (a folder, a pipe that would block the reader) is refused.
    if (!fs::is_regular_file(status)) {
        problem = "the " + std::string(what) + " " + quoted() + " is not a file";
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(location, error);
    if (error) {
        problem = "the " + std::string(what) + " " + quoted() + " cannot be read: " + error.message();
        return std::nullopt;
    }
    return ContentFile{normal.generic_string(), location, size};
}

const std::optional<fs::path>& ContentFolder::resolved(const fs::path& folder) const {
    const std::string key = folder.generic_string();
    if (const auto known = folders_.find(key); known != folders_.end()) return known->second;
    return folders_.emplace(key, resolve(folder)).first->second;
}

std::optional<fs::path> ContentFolder::resolve(const fs::path& folder) const {
    // Below the canonical root, a folder that is no link stays as it is written; only a
    // link needs resolving, and then the whole path is resolved the long way.
    fs::path canonical = root_;
    std::error_code error;
    for (const fs::path& part : folder) {
        canonical /= part;
        const fs::file_status status = fs::symlink_status(canonical, error);
        if (error) return std::nullopt;
        if (fs::is_symlink(status)) {
            canonical = fs::canonical(root_ / folder, error);
            if (error) return std::nullopt;
            return canonical;
        }
        if (!fs::is_directory(status)) return std::nullopt;
    }
    return canonical;
}

bool ContentFolder::contains(const fs::path& location) const {
    return std::mismatch(root_.begin(), root_.end(), location.begin(), location.end()).first == root_.end();
}

}  // namespace engine
