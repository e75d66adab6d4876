/*
 * Finds an installed font file through fontconfig. regularFont and boldFont each hand findFont a
 * list of patterns in order of preference, and the first one that match resolves to a file on disk
 * wins. The fontconfig objects live in unique_ptrs for one lookup only, so the strings they own
 * are copied out before they go. On failure the returned FontFile has an empty path and a message
 * listing the patterns tried.
 */
#include "frontend/font_lookup.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <system_error>

#include <fontconfig/fontconfig.h>

namespace frontend {

namespace {

struct ConfigCloser {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternCloser {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternCloser>;

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string family(const FcPattern* pattern, int index = 0) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, index, &name) != FcResultMatch) return "";
    return reinterpret_cast<const char*>(name);
}

// A font may answer to several family names ("DejaVu Sans", "DejaVu Sans Condensed").
bool hasFamily(const FcPattern* font, const std::string& wanted) {
    // The loop ends at the first index with no family name, which family() reports as an empty
    // string.
    for (int index = 0;; ++index) {
        const std::string name = family(font, index);
        if (name.empty()) return false;
        if (lower(name) == lower(wanted)) return true;
    }
}

bool generic(const std::string& name) {
    const std::string low = lower(name);
    return low == "sans-serif" || low == "sans" || low == "serif" || low == "monospace";
}

// The matching font's file, or "" when the pattern's family is not installed.
std::filesystem::path match(FcConfig* config, const std::string& text) {
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str())));
    if (!pattern) return {};
    // Read before the substitution below, which adds fallback families to the pattern: from
    // "DejaVu Sans:style=Book" this takes "DejaVu Sans".
    const std::string wanted = family(pattern.get());
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern found(FcFontMatch(config, pattern.get(), &result));
    if (!found || result != FcResultMatch) return {};
    // fontconfig answers with its closest font even when the wanted family is absent, so the
    // family is checked here. A generic name such as "sans-serif" stands for whatever the system
    // picks and skips the check.
    if (!wanted.empty() && !generic(wanted) && !hasFamily(found.get(), wanted)) return {};
    FcChar8* file = nullptr;
    if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) return {};
    const std::filesystem::path path(reinterpret_cast<const char*>(file));
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::filesystem::path();
}

}  // namespace

FontFile findFont(const std::vector<std::string>& patterns) {
    const std::unique_ptr<FcConfig, ConfigCloser> config(FcInitLoadConfigAndFonts());
    std::string tried;
    for (const std::string& pattern : patterns) {
        // Without a configuration every pattern goes straight to the message.
        if (config)
            if (std::filesystem::path file = match(config.get(), pattern); !file.empty()) return {file, ""};
        tried += (tried.empty() ? "" : ", ") + pattern;
    }
    return {{}, "no font installed for " + tried + " (on Debian: apt-get install fonts-dejavu-core)"};
}

FontFile regularFont() {
    return findFont({"DejaVu Sans:style=Book", "sans-serif"});
}

FontFile boldFont() {
    return findFont({"DejaVu Sans:style=Bold", "sans-serif:bold"});
}

}  // namespace frontend
