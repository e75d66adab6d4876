#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content.h"
#include "engine/strings_table.h"

namespace frontend {

// The texts a player reads, in one language. The tables are content files,
// `strings/LANG.json`, read and checked with the rest of the content, one per
// language; English is the default and the fallback for any key a table lacks.
class Strings {
public:
    static constexpr std::string_view kDefaultLanguage = "en";

    // English and, for another `language`, that table over it.
    static Strings from(std::span<const engine::StringsTable> tables, std::string_view language);

    // The text of `key`; a key no table has is shown as written, so that content
    // without tables (and a label that is a number or a symbol) still reads.
    std::string_view text(std::string_view key) const;
    // text(key) with its first "{}" replaced by `value` ("Skip in {}").
    std::string filled(std::string_view key, std::string_view value) const;

    const std::string& language() const { return language_; }

private:
    std::string language_{kDefaultLanguage};
    std::map<std::string, std::string, std::less<>> texts_;
};

// The languages there is a table for, in name order.
std::vector<std::string> availableLanguages(std::span<const engine::StringsTable> tables);

// The language to show: `requested` when given (none if there is no table for
// it), else the first of the player's preferred languages that has a table, else
// English. Locale names are like SDL's: "tr", "tr_TR", "en-GB".
std::optional<std::string> chooseLanguage(std::optional<std::string_view> requested,
                                          std::span<const std::string> preferred,
                                          std::span<const std::string> available);

// The system's preferred languages, most preferred first (SDL_GetPreferredLocales).
std::vector<std::string> systemLanguages();

// The player's table: `requested` (the --lang option) or else the system's choice.
// None, with the reason in `problem`, when there is no table for `requested`.
std::optional<Strings> playerStrings(const engine::Content& content, std::optional<std::string_view> requested,
                                     std::string& problem);

}  // namespace frontend
