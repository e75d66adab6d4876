/*
 * Checks how the player's language is chosen and how a text is looked up in it, first on small
 * tables made here and then on the shipped content. A lookup goes from the chosen language to
 * English and then to the key itself. The shipped tests lean on that last step: a label that comes
 * back unchanged has no entry in the tables.
 */
#include "frontend/strings.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/visuals.h"
#include "support/shipped_strings.h"

namespace {

// GoogleTest adds this to the test's name, so the names in one table must be unique and made of
// letters, digits and underscores.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& tested) {
    return tested.param.name;
}

// An empty requested means that no option was given, and preferred is in order of preference. An
// empty chosen means that the request is refused.
struct ChoiceCase {
    std::string name;
    std::optional<std::string> requested;
    std::vector<std::string> preferred;
    std::optional<std::string> chosen;
};

class LanguageChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(LanguageChoice, FollowsTheOptionThenTheSystemThenEnglish) {
    const std::vector<std::string> available = {"en", "tr"};
    const ChoiceCase& c = GetParam();
    // The views point into the case's own string, which outlives the call.
    const std::optional<std::string_view> requested =
        c.requested ? std::optional<std::string_view>(*c.requested) : std::nullopt;
    EXPECT_EQ(frontend::chooseLanguage(requested, c.preferred, available), c.chosen);
}

// An option is binding: "de" is refused although the system prefers "tr", which has a table.
// System preferences are only tried in turn: of de, fr, tr and en, the first two have no table, so
// tr wins over the later en.
INSTANTIATE_TEST_SUITE_P(Strings, LanguageChoice,
                         testing::Values(ChoiceCase{"OptionWins", "tr", {"en"}, "tr"},
                                         ChoiceCase{"OptionWithoutTable", "de", {"tr"}, std::nullopt},
                                         ChoiceCase{"SystemLocaleWithRegion", std::nullopt, {"tr_TR"}, "tr"},
                                         ChoiceCase{"SystemLocaleInCapitals", std::nullopt, {"TR-tr"}, "tr"},
                                         ChoiceCase{
                                             "FirstPreferredWithATable", std::nullopt, {"de", "fr", "tr", "en"}, "tr"},
                                         ChoiceCase{"NoPreferredLanguageHasATable", std::nullopt, {"de", "fr"}, "en"},
                                         ChoiceCase{"NoPreferenceAtAll", std::nullopt, {}, "en"}),
                         caseName<ChoiceCase>);

// English is accepted even when the list of available languages is empty, so a build without
// tables still has a language.
TEST(Strings, EnglishNeedsNoTable) {
    EXPECT_EQ(frontend::chooseLanguage("en", std::vector<std::string>{}, std::vector<std::string>{}), "en");
}

// An English table and a Turkish one that lacks a key.
const std::vector<engine::StringsTable> kTables = {
    {"en", "English", {{"play", "PLAY"}, {"skip", "Skip in {}"}}},
    {"tr", "Türkçe", {{"play", "OYNA"}}},
};

// "skip" is missing from the Turkish table and so comes from the English one, while "<<" is in
// neither and comes back as it is.
TEST(Strings, ALanguageFallsBackToEnglishAndThenToTheKeyAsWritten) {
    const frontend::Strings turkish = frontend::Strings::from(kTables, "tr");
    EXPECT_EQ(turkish.text("play"), "OYNA");
    EXPECT_EQ(turkish.text("skip"), "Skip in {}");
    EXPECT_EQ(turkish.filled("skip", "3"), "Skip in 3");
    EXPECT_EQ(turkish.text("<<"), "<<");
    EXPECT_EQ(frontend::availableLanguages(kTables), (std::vector<std::string>{"en", "tr"}));
}

TEST(Strings, AnOptionWithoutATableIsRefusedWithTheLanguagesThereAre) {
    // Content made from no scenes has no tables either, which is why the list in the expected
    // message is empty.
    const auto content = engine::Content::fromScenes("nowhere", {});
    std::string problem;
    EXPECT_EQ(frontend::playerStrings(*content, "de", problem), std::nullopt);
    EXPECT_EQ(problem, "no strings table for the language de (there are:)");
}

// The shipped content: every table has the same keys, and every label with
// letters in it is a key, so no scene shows a text that is not translated.
std::vector<std::string> keysOf(const engine::StringsTable& table) {
    // The keys keep the table's own order, so comparing two of these lists compares order as well
    // as content.
    std::vector<std::string> keys;
    for (const auto& [key, text] : table.texts) keys.push_back(key);
    return keys;
}

TEST(ShippedStrings, EveryTableHasEveryEnglishKey) {
    const std::vector<engine::StringsTable>& tables = testsupport::shippedStringsTables();
    EXPECT_EQ(frontend::availableLanguages(tables), (std::vector<std::string>{"en", "tr"}));
    const std::vector<std::string> english = keysOf(tables.front());
    // Without this, tables that were all empty would agree with each other and pass.
    ASSERT_FALSE(english.empty());
    for (const engine::StringsTable& table : tables) EXPECT_EQ(keysOf(table), english) << table.language;
}

TEST(ShippedStrings, EveryLabelWithLettersIsAKeyOfTheTables) {
    const engine::ClassRegistry classes = app::allClasses();
    const auto content = engine::Content::load(GARAGE_CONTENT, classes);
    const frontend::Strings english = frontend::Strings::from(content->stringsTables(), "en");
    int labels = 0;
    for (const auto& entry : content->buildList()) {
        // A new engine for each scene keeps one scene's run-time state out of the next.
        engine::Engine engine(*content, classes, {});
        ASSERT_TRUE(engine.start(entry.name));
        for (engine::SceneObject* object : engine.activeScene()->objects()) {
            const engine::ComponentRecord* record = object->findByType(typeid(engine::Label));
            if (record == nullptr) continue;
            const std::string& text = static_cast<const engine::Label&>(*record->component).text();
            ++labels;
            // Figures and signs such as "<<" need no translation. The unsigned char matters
            // because isalpha is undefined for negative values, which bytes of UTF-8 text can be.
            if (std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); })) continue;
            // Equality means the lookup fell through to the key. It follows that an English text
            // must differ from its key, or this fails for a label that does have an entry.
            EXPECT_NE(english.text(text), text) << entry.name << ": " << object->path() << " shows " << text;
        }
    }
    // Guards against a pass that comes from finding hardly any labels to check.
    EXPECT_GT(labels, 100);
}

}  // namespace
