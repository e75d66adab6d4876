/*
 * Picks the player's language and builds the texts shown in it. playerStrings lists the languages
 * the content has tables for, lets chooseLanguage settle on one from the request or the system's
 * preferences, and has Strings::from lay that table over the default one. Lookups fall back from
 * the chosen language to the default and then to the key itself.
 */
#include "frontend/strings.h"

#include <algorithm>
#include <cctype>

#include <SDL.h>

namespace frontend {

namespace {

// Adds the table of `language`, if there is one, over the texts already there.
void addTable(std::span<const engine::StringsTable> tables, std::string_view language,
              std::map<std::string, std::string, std::less<>>& texts) {
    for (const engine::StringsTable& table : tables) {
        if (table.language != language) continue;
        // Assignment replaces what is there, so the table added last wins for a key that both
        // hold.
        for (const auto& [key, text] : table.texts) texts[key] = text;
    }
}

// "tr_TR", "tr-TR" and "TR" all speak "tr".
std::string languageOf(std::string_view locale) {
    // Without a separator the position is npos, and substr takes the whole name.
    std::string language(locale.substr(0, locale.find_first_of("_-.@")));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return language;
}

bool has(std::span<const std::string> languages, std::string_view language) {
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}

}  // namespace

Strings Strings::from(std::span<const engine::StringsTable> tables, std::string_view language) {
    Strings strings;
    strings.language_ = language;
    // Content without tables shows its labels as written.
    addTable(tables, kDefaultLanguage, strings.texts_);
    if (language != kDefaultLanguage) addTable(tables, language, strings.texts_);
    return strings;
}

// The view points into texts_ or, for an unknown key, at the caller's own characters, so it must
// not outlive either.
std::string_view Strings::text(std::string_view key) const {
    const auto found = texts_.find(key);
    return found != texts_.end() ? std::string_view(found->second) : key;
}

std::string Strings::filled(std::string_view key, std::string_view value) const {
    std::string result(text(key));
    // Only the first {} is filled: "Lap {}" with "3" gives "Lap 3", and a text without {} comes
    // back unchanged.
    if (const std::size_t at = result.find("{}"); at != std::string::npos) result.replace(at, 2, value);
    return result;
}

std::vector<std::string> availableLanguages(std::span<const engine::StringsTable> tables) {
    std::vector<std::string> languages;
    for (const engine::StringsTable& table : tables) languages.push_back(table.language);
    std::sort(languages.begin(), languages.end());
    return languages;
}

std::optional<std::string> chooseLanguage(std::optional<std::string_view> requested,
                                          std::span<const std::string> preferred,
                                          std::span<const std::string> available) {
    // English needs no table: without one, the content's texts show as written.
    if (requested) {
        // A request has to match a table's language exactly; "tr_TR" is not cut to "tr" here, as
        // the system's locales are below.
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
    // The list ends with an entry whose language is null.
    for (const SDL_Locale* locale = locales; locale->language != nullptr; ++locale)
        languages.emplace_back(locale->language);
    SDL_free(locales);
    return languages;
}

std::optional<Strings> playerStrings(const engine::Content& content, std::optional<std::string_view> requested,
                                     std::string& problem) {
    const std::vector<std::string> available = availableLanguages(content.stringsTables());
    const std::optional<std::string> language = chooseLanguage(requested, systemLanguages(), available);
    if (!language) {
        // The request can be read here, since chooseLanguage gives none only when there was one.
        problem = "no strings table for the language " + std::string(*requested) + " (there are:";
        for (const std::string& name : available) problem += " " + name;
        problem += ")";
        return std::nullopt;
    }
    return Strings::from(content.stringsTables(), *language);
}

}  // namespace frontend
