#include "frontend/strings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include <SDL.h>
#include <nlohmann/json.hpp>

namespace frontend {

namespace {

const std::filesystem::path kTableFolder = "strings";

std::filesystem::path tableFile(const std::filesystem::path& contentFolder, std::string_view language) {
    return contentFolder / kTableFolder / (std::string(language) + ".json");
}

// Adds the table's texts over those already there; the problem, else "".
std::string readTable(const std::filesystem::path& file, std::map<std::string, std::string, std::less<>>& texts) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read " + file.string();
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const nlohmann::json table = nlohmann::json::parse(source, nullptr, false);
    const auto strings = table.is_object() ? table.find("strings") : table.end();
    if (strings == table.end() || !strings->is_object())
        return file.string() + ": expected {\"language\": NAME, \"strings\": {KEY: TEXT, ...}}";
    for (const auto& [key, text] : strings->items()) {
        if (!text.is_string()) return file.string() + ": the text of " + key + " is not a string";
        texts[key] = text.get<std::string>();
    }
    return {};
}

// "tr_TR", "tr-TR" and "TR" all speak "tr".
std::string languageOf(std::string_view locale) {
    std::string language(locale.substr(0, locale.find_first_of("_-.@")));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return language;
}

bool has(std::span<const std::string> languages, std::string_view language) {
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}

}  // namespace

Strings Strings::load(const std::filesystem::path& contentFolder, std::string_view language,
                      std::vector<std::string>& problems) {
    Strings strings;
    strings.language_ = language;
    const std::filesystem::path english = tableFile(contentFolder, kDefaultLanguage);
    // Content without tables shows its labels as written; only a table that is there and broken is a problem.
    if (std::filesystem::exists(english))
        if (std::string problem = readTable(english, strings.texts_); !problem.empty())
            problems.push_back(std::move(problem));
    if (language != kDefaultLanguage)
        if (std::string problem = readTable(tableFile(contentFolder, language), strings.texts_); !problem.empty())
            problems.push_back(std::move(problem));
    return strings;
}

std::string_view Strings::text(std::string_view key) const {
    const auto found = texts_.find(key);
    return found != texts_.end() ? std::string_view(found->second) : key;
}

std::string Strings::filled(std::string_view key, std::string_view value) const {
    std::string result(text(key));
    if (const std::size_t at = result.find("{}"); at != std::string::npos) result.replace(at, 2, value);
    return result;
}

std::vector<std::string> availableLanguages(const std::filesystem::path& contentFolder) {
    std::vector<std::string> languages;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(contentFolder / kTableFolder, error))
        if (entry.path().extension() == ".json") languages.push_back(entry.path().stem().string());
    std::sort(languages.begin(), languages.end());
    return languages;
}

std::optional<std::string> chooseLanguage(std::optional<std::string_view> requested,
                                          std::span<const std::string> preferred,
                                          std::span<const std::string> available) {
    // English needs no table: without one, the content's texts show as written.
    if (requested) {
        if (has(available, *requested) || *requested == Strings::kDefaultLanguage) return std::string(*requested);
        return std::nullopt;
    }
    for (const std::string& locale : preferred)
        if (const std::string language = languageOf(locale); has(available, language)) return language;
    return std::string(Strings::kDefaultLanguage);
}

std::vector<std::string> systemLanguages() {
    std::vector<std::string> languages;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return languages;
    for (const SDL_Locale* locale = locales; locale->language != nullptr; ++locale)
        languages.emplace_back(locale->language);
    SDL_free(locales);
    return languages;
}

std::optional<Strings> playerStrings(const std::filesystem::path& contentFolder,
                                     std::optional<std::string_view> requested, std::string& problem,
                                     std::vector<std::string>& warnings) {
    const std::vector<std::string> available = availableLanguages(contentFolder);
    const std::optional<std::string> language = chooseLanguage(requested, systemLanguages(), available);
    if (!language) {
        problem = "no strings table for the language " + std::string(*requested) + " (there are:";
        for (const std::string& name : available) problem += " " + name;
        problem += ")";
        return std::nullopt;
    }
    return Strings::load(contentFolder, *language, warnings);
}

}  // namespace frontend
