/*
 * Tests the choice of a language and the reading of string tables, from pure selection up to the
 * shipped content. The choice is driven by cases that touch no disk. Loading works on a small
 * folder that a fixture writes before each test and deletes after it, with load complaints
 * gathered in `problems`. The last tests read the real tables and start the scenes of the build
 * list, so a change in the content alone can fail them.
 */
#include "frontend/strings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/game_classes.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/visuals.h"

namespace {

// GoogleTest builds the test's name from this, so a case name must be unique in its suite and hold
// only letters, digits and underscores.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& tested) {
    return tested.param.name;
}

// In `requested`, nullopt means that no option was given; in `chosen`, it means that the request
// is refused.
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
    // Both branches need one type, so the view is wrapped by hand. It points into the test
    // parameter, which outlives the call.
    const std::optional<std::string_view> requested =
        c.requested ? std::optional<std::string_view>(*c.requested) : std::nullopt;
    EXPECT_EQ(frontend::chooseLanguage(requested, c.preferred, available), c.chosen);
}

// A request without a table is refused even though tr is preferred, while preferences without a
// table fall through to en. Both tr_TR and TR-tr come out as tr, so region and capitals don't
// count. For de, fr, tr, en the answer is tr, the first in that order that is also available.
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

TEST(Strings, EnglishNeedsNoTable) {
    EXPECT_EQ(frontend::chooseLanguage("en", std::vector<std::string>{}, std::vector<std::string>{}), "en");
}

// A content folder with an English table and a Turkish one that lacks a key.
class StringsFolder : public testing::Test {
protected:
    // An ofstream doesn't create missing directories, so the folder has to be made before the
    // first write. `folder` is already set when this body runs, although it is declared below.
    StringsFolder() {
        std::filesystem::create_directories(folder / "strings");
        write("en", R"({"language": "English", "strings": {"play": "PLAY", "skip": "Skip in {}"}})");
        write("tr", R"({"language": "Türkçe", "strings": {"play": "OYNA"}})");
    }
    ~StringsFolder() override { std::filesystem::remove_all(folder); }

    // Opening truncates, so a second write for a language replaces its table. The temporary stream
    // closes at the end of the statement, so the file is complete before a load reads it.
    void write(const std::string& language, const std::string& text) {
        std::ofstream(folder / "strings" / (language + ".json")) << text;
    }

    // One folder per test and process: ctest runs the tests of this file side by side,
    // and other builds' runs may share the temp folder.
    std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) /
        (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + '_' + std::to_string(getpid()));
    std::vector<std::string> problems;
};

// `play` is found in Turkish, `skip` only in English and << in neither, so that one comes back as
// the key itself. `filled` puts its value in place of the braces.
TEST_F(StringsFolder, ALanguageFallsBackToEnglishAndThenToTheKeyAsWritten) {
    const frontend::Strings turkish = frontend::Strings::load(folder, "tr", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(turkish.text("play"), "OYNA");
    EXPECT_EQ(turkish.text("skip"), "Skip in {}");
    EXPECT_EQ(turkish.filled("skip", "3"), "Skip in 3");
    EXPECT_EQ(turkish.text("<<"), "<<");
    EXPECT_EQ(frontend::availableLanguages(folder), (std::vector<std::string>{"en", "tr"}));
}

TEST_F(StringsFolder, ABrokenTableIsNamedAndEnglishStillReads) {
    write("tr", R"({"strings": {"play": 3}})");
    const frontend::Strings turkish = frontend::Strings::load(folder, "tr", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("tr.json"), std::string::npos) << problems[0];
    EXPECT_EQ(turkish.text("play"), "PLAY");
}

TEST_F(StringsFolder, AnOptionWithoutATableIsRefusedWithTheLanguagesThereAre) {
    std::string problem;
    EXPECT_EQ(frontend::playerStrings(folder, "de", problem, problems), std::nullopt);
    EXPECT_EQ(problem, "no strings table for the language de (there are: en tr)");
}

// The shipped content: every table has the same keys, and every label with
// letters in it is a key, so no scene shows a text that is not translated.
std::vector<std::string> keysOf(const std::string& language) {
    std::ifstream in(std::filesystem::path(GARAGE_CONTENT) / "strings" / (language + ".json"));
    const nlohmann::json table = nlohmann::json::parse(in);
    std::vector<std::string> keys;
    // nlohmann::json iterates an object's keys in sorted order, so two tables compare equal
    // whatever order their files use.
    for (const auto& [key, text] : table.at("strings").items()) keys.push_back(key);
    return keys;
}

TEST(ShippedStrings, EveryTableHasEveryEnglishKey) {
    const std::vector<std::string> english = keysOf("en");
    ASSERT_FALSE(english.empty());
    for (const std::string& language : frontend::availableLanguages(GARAGE_CONTENT)) {
        EXPECT_EQ(keysOf(language), english) << language;
        std::vector<std::string> problems;
        frontend::Strings::load(GARAGE_CONTENT, language, problems);
        EXPECT_EQ(problems, std::vector<std::string>{}) << language;
    }
    EXPECT_EQ(frontend::availableLanguages(GARAGE_CONTENT), (std::vector<std::string>{"en", "tr"}));
}

TEST(ShippedStrings, EveryLabelWithLettersIsAKeyOfTheTables) {
    const engine::ClassRegistry classes = app::allClasses();
    const auto content = engine::Content::load(GARAGE_CONTENT, classes);
    std::vector<std::string> problems;
    const frontend::Strings english = frontend::Strings::load(GARAGE_CONTENT, "en", problems);
    int labels = 0;
    for (const auto& entry : content->buildList()) {
        engine::Engine engine(*content, classes, {});
        ASSERT_TRUE(engine.start(entry.name));
        for (engine::SceneObject* object : engine.activeScene()->objects()) {
            const engine::ComponentRecord* record = object->findByType(typeid(engine::Label));
            if (record == nullptr) continue;
            const std::string& text = static_cast<const engine::Label&>(*record->component).text();
            ++labels;
            // isalpha is undefined for most negative values, and bytes of UTF-8 text can be
            // negative as plain char, hence the unsigned parameter.
            if (std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); })) continue;
            // `text` hands back the key when no table has it, so getting the same string counts as
            // untranslated. An English entry equal to its own key would fail here too.
            EXPECT_NE(english.text(text), text) << entry.name << ": " << object->path() << " shows " << text;
        }
    }
    // Keeps the test from passing because few or no labels were found.
    EXPECT_GT(labels, 100);
}

}  // namespace
