#include "content/content_folder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__) && __has_include(<linux/openat2.h>) && __has_include(<sys/syscall.h>)
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif
#if defined(SYS_openat2) && defined(RESOLVE_BENEATH)
#define GARAGE_HAS_OPENAT2 1
#else
#define GARAGE_HAS_OPENAT2 0
#endif

#include "content/quoted_text.h"
#include "engine/content_error.h"

namespace engine {

namespace fs = std::filesystem;

ContentFolder::ContentFolder(const fs::path& folder) {
    std::error_code error;
    root_ = fs::canonical(folder, error);
    if (error || !fs::is_directory(root_, error))
        throw ContentError(folder.string() + ": there is no content folder here");
    rootDescriptor_ = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootDescriptor_ < 0) throw ContentError(folder.string() + ": the content folder cannot be opened");
}

ContentFolder::~ContentFolder() {
    ::close(rootDescriptor_);
}

namespace {

constexpr int kFileFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// One part at a time from `folder`, each opened without following a link.
int openPartByPart(int folder, const std::string& relative) {
    int at = folder;
    std::size_t start = 0;
    for (std::size_t slash; (slash = relative.find('/', start)) != std::string::npos; start = slash + 1) {
        const std::string part = relative.substr(start, slash - start);
        const int next = ::openat(at, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int error = errno;
        // A link in a folder's place answers "not a directory"; say it is a link.
        struct stat seen {};
        if (next < 0 && error == ENOTDIR && ::fstatat(at, part.c_str(), &seen, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(seen.st_mode))
            error = ELOOP;
        if (at != folder) ::close(at);
        if (next < 0) {
            errno = error;
            return -1;
        }
        at = next;
    }
    const int file = ::openat(at, relative.c_str() + start, kFileFlags | O_NOFOLLOW);
    const int error = errno;
    if (at != folder) ::close(at);
    errno = error;
    return file;
}

#if GARAGE_HAS_OPENAT2
// -1 with errno ENOSYS (or EPERM, as some sandboxes answer) where the kernel lacks it.
int openat2Beneath(int folder, const std::string& relative) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(kFileFlags);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    long result = 0;
    do result = ::syscall(SYS_openat2, folder, relative.c_str(), &how, sizeof how);
    while (result < 0 && errno == EAGAIN);
    return static_cast<int>(result);
}
#endif

}  // namespace

int ContentFolder::openBeneath(const std::string& relative) const {
#if GARAGE_HAS_OPENAT2
    static std::atomic<bool> kernelHasIt{true};
    if (kernelHasIt.load(std::memory_order_relaxed)) {
        const int file = openat2Beneath(rootDescriptor_, relative);
        if (file >= 0 || (errno != ENOSYS && errno != EPERM)) return file;
        kernelHasIt.store(false, std::memory_order_relaxed);
    }
#endif
    return openPartByPart(rootDescriptor_, relative);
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
    // The common case without the path library's parsing: a plain path is its own
    // normal form.
    if (isPlain(written)) {
        const std::size_t slash = written.rfind('/');
        const std::string_view folderPart =
            slash == std::string_view::npos ? std::string_view() : written.substr(0, slash);
        if (std::optional<ContentFile> file = foundAt(folderPart, written.substr(slash + 1))) {
            file->relative = written;
            return file;
        }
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
    if (std::optional<ContentFile> file =
            foundAt(normal.parent_path().generic_string(), normal.filename().generic_string())) {
        file->relative = normal.generic_string();
        return file;
    }
    std::error_code error;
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
    return ContentFile{normal.generic_string(), location.native(), size, this};
}

bool ContentFolder::isPlain(std::string_view written) {
    if (written.empty() || written.find('\0') != std::string_view::npos) return false;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(written.find('/', start), written.size());
        const std::string_view part = written.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == written.size()) return true;
        start = end + 1;
    }
}

// The common case in one look: a regular file, not a link, in a folder already
// resolved; the file's relative path is left for the caller to fill in.
std::optional<ContentFile> ContentFolder::foundAt(std::string_view folder, std::string_view name) const {
    const std::optional<fs::path>& resolvedFolder = resolved(folder);
    if (!resolvedFolder) return std::nullopt;
    // As operator/ joins them, without parsing the result into parts.
    std::string location = resolvedFolder->native();
    if (!location.ends_with('/')) location += '/';
    location += name;
    struct stat status {};
    if (::lstat(location.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return ContentFile{{}, std::move(location), static_cast<std::uintmax_t>(status.st_size), this};
}

// Cached with the answer whether it lies inside the content folder: none when not.
const std::optional<fs::path>& ContentFolder::resolved(std::string_view folder) const {
    if (const auto known = folders_.find(folder); known != folders_.end()) return known->second;
    std::optional<fs::path> canonical = resolve(fs::path(folder));
    if (canonical && !contains(*canonical)) canonical.reset();
    return folders_.emplace(std::string(folder), std::move(canonical)).first->second;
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
