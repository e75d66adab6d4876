#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "content/string_map.h"

namespace engine {

class ContentFolder;

// A file of the content folder, found from a path written in content.
struct ContentFile {
    std::string relative;     // normalised, with '/', as messages show it
    std::string location;     // links resolved: for telling files apart
    std::uintmax_t size = 0;  // in bytes, when it was found
    // The folder it is opened beneath when it is read; none: opened at `location`.
    const ContentFolder* folder = nullptr;
};

// The content folder and the one way from a path written in content to a file in
// it. A path that is absolute, climbs out with "..", or passes through a link that
// leads outside is refused, so content can never make the game read other files.
class ContentFolder {
public:
    // Throws ContentError when the folder does not exist.
    explicit ContentFolder(const std::filesystem::path& folder);
    ~ContentFolder();
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    // The regular file at `written`, or none with the reason in `problem`; `what`
    // names the file in that reason ("scene file", "clip").
    std::optional<ContentFile> find(std::string_view written, std::string_view what, std::string& problem) const;

    const std::filesystem::path& root() const { return root_; }  // canonical

    // The file at `relative` (normalised, as ContentFile has it) opened for reading
    // beneath the folder's own descriptor, so that a link or a folder swapped in since
    // the file was found cannot lead the read outside: with openat2's RESOLVE_BENEATH
    // where the kernel has it, else one part at a time, refusing every link. Never
    // blocks. A descriptor, or -1 with errno set (EXDEV: it would lead outside).
    int openBeneath(const std::string& relative) const;

private:
    // Relative, without empty, "." or ".." parts, nor a NUL: the form that content writes.
    static bool isPlain(std::string_view written);
    // The regular file `name` in `folder` (both as written, "/" between parts), when
    // the folder resolves inside the content and the file is no link.
    std::optional<ContentFile> foundAt(std::string_view folder, std::string_view name) const;
    bool contains(const std::filesystem::path& location) const;
    // The canonical form of a folder of the content (written with '/'), resolved once:
    // content names the same few folders again and again. None when it cannot be
    // resolved or lies outside the content folder.
    const std::optional<std::filesystem::path>& resolved(std::string_view folder) const;
    std::optional<std::filesystem::path> resolve(const std::filesystem::path& folder) const;

    std::filesystem::path root_;  // canonical
    int rootDescriptor_ = -1;
    mutable StringMap<std::optional<std::filesystem::path>> folders_;
};

}  // namespace engine
