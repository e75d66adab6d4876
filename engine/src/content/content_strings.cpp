#include "content/content_strings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "content/quoted_text.h"
#include "engine/content_error.h"

namespace engine {

namespace {

constexpr std::string_view kFolder = "strings/";
constexpr std::string_view kExtension = ".json";

// A language code, as the window's --lang option and the system's locales name it.
bool isLanguageCode(std::string_view code) {
    return code.size() >= 2 && code.size() <= 8 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

std::vector<std::string> stringsTablePaths(const std::filesystem::path& contentRoot) {
    std::vector<std::string> paths;
    std::error_code error;
    // Every file of the folder is found again through the content folder, which
    // refuses what is no regular file of the content; listing it only gives the names.
    for (const auto& entry : std::filesystem::directory_iterator(contentRoot / kFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > kExtension.size() && name.ends_with(kExtension)) paths.push_back(std::string(kFolder) + name);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

StringsTable readStringsTable(const SourceFile& file) {
    const std::string_view fileName = std::string_view(file.name).substr(file.name.rfind('/') + 1);
    StringsTable table;
    table.language = fileName.substr(0, fileName.size() - kExtension.size());
    if (!isLanguageCode(table.language))
        throw ContentError(file.name + ": a strings table is named by its language code in small letters, as " +
                           "strings/en.json is; " + inQuotes(table.language) + " is none");
    const char* what = "a strings table";
    expectObject(file, file.root(), what);
    checkKeys(file, file.root(), what, {"language", "strings"});
    const Json& name = required(file, file.root(), "language", what);
    table.name = textOf(file, name, "language");
    if (table.name.empty()) fail(file, name, "the language's name cannot be empty");
    const Json& strings = required(file, file.root(), "strings", what);
    expectObject(file, strings, "\"strings\"");
    table.texts.reserve(strings.size());
    for (auto text = strings.begin(); text != strings.end(); ++text)
        table.texts.emplace_back(text.key(), textOf(file, *text, text.key()));
    return table;
}

}  // namespace engine
