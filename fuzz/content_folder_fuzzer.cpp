// A whole content folder, written as one text: each file starts with a line
// "@@ PATH" and runs to the next such line. The harness itself writes only plain
// relative paths inside the folder; what the files name is up to the input.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz_support.h"
#include "input_budget.h"

namespace {

struct File {
    std::string_view path;
    std::string_view text;
};

bool plainPath(std::string_view path) {
    if (path.empty() || path.size() > 80 || path.front() == '/') return false;
    std::size_t start = 0;
    int depth = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || ++depth > 4) return false;
        for (char c : part)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ' ' ||
                  c == ','))
                return false;
        start = end + 1;
    }
    return true;
}

// The files of the input, or none when the harness would not write one of them.
std::optional<std::vector<File>> files(std::string_view input) {
    std::vector<File> found;
    std::size_t at = input.find("@@ ");
    if (at != 0 && at != std::string_view::npos) at = input.find("\n@@ ");
    while (at != std::string_view::npos) {
        const std::size_t nameStart = input.find("@@ ", at) + 3;
        const std::size_t nameEnd = std::min(input.find('\n', nameStart), input.size());
        const std::size_t textStart = std::min(nameEnd + 1, input.size());
        const std::size_t next = input.find("\n@@ ", nameEnd);
        const std::size_t textEnd = next == std::string_view::npos ? input.size() : next + 1;
        found.push_back({input.substr(nameStart, nameEnd - nameStart), input.substr(textStart, textEnd - textStart)});
        if (!plainPath(found.back().path) || found.size() > 64) return std::nullopt;
        at = next;
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::InputBudget budget;
    const std::optional<std::vector<File>> folder = files(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!folder) return -1;  // not a folder this harness writes: keep it out of the corpus
    fuzz::clearContent();
    for (const File& file : *folder) {
        // A path that is a folder already, or under a file, is not a file to write.
        std::error_code error;
        const auto where = fuzz::contentFolder() / file.path;
        if (std::filesystem::is_directory(where, error)) return -1;
        for (auto parent = where.parent_path(); parent != fuzz::contentFolder(); parent = parent.parent_path())
            if (std::filesystem::is_regular_file(parent, error)) return -1;
        fuzz::writeFile(file.path, file.text);
    }
    fuzz::loadChecked();
    return 0;
}
