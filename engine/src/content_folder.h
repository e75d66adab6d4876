#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A file of the content folder, found from a path written in content.
struct ContentFile {
    std::string relative;            // normalised, with '/', as messages show it
    std::filesystem::path location;  // links resolved: for reading, and for telling files apart
};

// The content folder and the one way from a path written in content to a file in
// it. A path that is absolute, climbs out with "..", or passes through a link that
// leads outside is refused, so content can never make the game read other files.
class ContentFolder {
public:
    // Throws ContentError when the folder does not exist.
    explicit ContentFolder(const std::filesystem::path& folder);

    // The regular file at `written`, or none with the reason in `problem`; `what`
    // names the file in that reason ("scene file", "clip").
    std::optional<ContentFile> find(std::string_view written, std::string_view what, std::string& problem) const;

private:
    bool contains(const std::filesystem::path& location) const;

    std::filesystem::path root_;  // canonical
};

}  // namespace engine
