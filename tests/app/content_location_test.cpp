/*
 * Checks where the program looks for its content and in which order: the option, the environment,
 * the build tree's sources, then the folder beside the program. Each parameterized case builds a
 * small machine in a temporary folder, turns its case into the places to search, and compares the
 * folder found. A separate test uses fixed paths to check the message that explains a failed
 * search.
 */
#include "app/content_location.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A machine with a build tree (its program in build/app, its sources' content in
// src/content, the copy beside the program in build/share/garage) and an install
// prefix (prefix/bin, prefix/share/garage). Each case says which parts exist.
struct Layout {
    bool sourceContent = true;
    bool buildCopy = true;
    bool installedContent = true;
};

struct LocationCase {
    // Becomes part of both the test's name and its folder, so it has to be unique and made of
    // characters that googletest accepts in a name.
    const char* name;
    Layout layout;
    std::optional<fs::path> option;
    // An empty path differs from none here: it stands for a variable that is set but empty, which
    // the search treats as unset.
    std::optional<fs::path> environment;
    const char* executable;            // relative to the machine's root; "" when unknown
    std::optional<const char*> found;  // relative to the root; none when nothing is found
};

class ContentLocationTest : public ::testing::TestWithParam<LocationCase> {
protected:
    void SetUp() override {
        // The random suffix keeps simultaneous runs of the same case out of each other's folders.
        root_ = fs::path(::testing::TempDir()) /
                ("content_location_" + std::string(GetParam().name) + "_" + std::to_string(std::random_device{}()));
        fs::remove_all(root_);
        const Layout& layout = GetParam().layout;
        if (layout.sourceContent) makeContent("src/content");
        if (layout.buildCopy) makeContent("build/share/garage");
        if (layout.installedContent) makeContent("prefix/share/garage");
        // The program folders exist in every layout, because a path such as
        // build/app/../share/garage may only resolve when build/app is there. No program file is
        // made; the search gets only its path.
        fs::create_directories(root_ / "build/app");
        fs::create_directories(root_ / "prefix/bin");
    }
    void TearDown() override { fs::remove_all(root_); }

    void makeContent(const fs::path& folder) {
        fs::create_directories(root_ / folder);
        // The build.json file is what marks a folder as content; a bare folder would not count.
        std::ofstream(root_ / folder / "build.json") << "{}";
    }

    app::ContentPlaces places() const {
        const LocationCase& c = GetParam();
        app::ContentPlaces p;
        p.option = c.option;
        p.environment = c.environment;
        // Joining the root with "" would give the root itself, a known place, so an unknown
        // program is passed as an empty path instead.
        p.executable = *c.executable ? root_ / c.executable : fs::path();
        p.builtExecutableFolder = root_ / "build/app";
        p.builtContent = root_ / "src/content";
        p.besideExecutable = "../share/garage";
        return p;
    }

    fs::path root_;
};

TEST_P(ContentLocationTest, FindsTheFirstPlaceThatHoldsContent) {
    const app::ContentLocation location = app::locateContent(places());
    const LocationCase& c = GetParam();
    if (!c.found) {
        EXPECT_EQ(location.folder, std::nullopt);
        return;
    }
    // Stops here on an empty result, since the lines below dereference it, and prints the places
    // searched.
    ASSERT_TRUE(location.folder.has_value()) << location.looked;
    // Paths given by option or environment are expected back as they are; the others lie under
    // this case's root.
    const fs::path want = fs::path(*c.found).is_absolute() ? fs::path(*c.found) : root_ / *c.found;
    // Compared in normal form, because the place beside the program holds a "..":
    // build/app/../share/garage has to equal build/share/garage.
    EXPECT_EQ(location.folder->lexically_normal(), want.lexically_normal());
}

const Layout everything{};
const Layout sourcesGone{false, true, true};
const Layout nothing{false, false, false};

// Neighbouring cases differ in one condition, so a failure points at one rule. The option wins
// even when its folder does not exist. A program in elsewhere/ looks in share/garage under the
// root, finds nothing, and may not fall back on the build tree. An unknown program may read the
// sources, but has no folder from which to reach a copy beside it.
INSTANTIATE_TEST_SUITE_P(
    Places, ContentLocationTest,
    ::testing::Values(
        LocationCase{"OptionFirst", everything, fs::path("/given"), fs::path("/environment"), "build/app/garage",
                     "/given"},
        LocationCase{"OptionTakenEvenIfEmpty", nothing, fs::path("/no/such/folder"), {}, "", "/no/such/folder"},
        LocationCase{
            "EnvironmentBeforeBuildTree", everything, {}, fs::path("/environment"), "build/app/garage", "/environment"},
        LocationCase{"EmptyEnvironmentIsUnset", everything, {}, fs::path(""), "build/app/garage", "src/content"},
        LocationCase{"BuildTreeProgramReadsTheSources", everything, {}, {}, "build/app/garage", "src/content"},
        LocationCase{
            "BuildTreeWithoutSourcesUsesItsCopy", sourcesGone, {}, {}, "build/app/garage", "build/share/garage"},
        LocationCase{
            "InstalledProgramIgnoresTheBuildTree", everything, {}, {}, "prefix/bin/garage", "prefix/share/garage"},
        LocationCase{"MovedProgramWithoutContent", everything, {}, {}, "elsewhere/garage", std::nullopt},
        LocationCase{"UnknownProgramReadsTheBuildTree", everything, {}, {}, "", "src/content"},
        LocationCase{"UnknownProgramFindsNothingBeside", sourcesGone, {}, {}, "", std::nullopt},
        LocationCase{"NothingAnywhere", nothing, {}, {}, "build/app/garage", std::nullopt}),
    [](const ::testing::TestParamInfo<LocationCase>& named) { return std::string(named.param.name); });

// Option and environment stay unset, and the program's folder differs from the built one, so each
// place is turned down for a reason of its own. The last path is expected resolved: /opt/games/bin
// with ../share/garage gives /opt/games/share/garage.
TEST(ContentLocationMessage, ListsEveryPlaceItLooked) {
    app::ContentPlaces places;
    places.executable = "/opt/games/bin/garage";
    places.builtExecutableFolder = "/home/me/garage/build/default/app";
    places.builtContent = "/home/me/garage/content";
    places.besideExecutable = "../share/garage";
    const app::ContentLocation location = app::locateContent(places);
    ASSERT_EQ(location.folder, std::nullopt);
    EXPECT_THAT(location.looked, HasSubstr("GARAGE_CONTENT: not set"));
    EXPECT_THAT(location.looked, HasSubstr("/home/me/garage/content: the build tree's content, but this garage runs "
                                           "from /opt/games/bin, not from its build tree"));
    EXPECT_THAT(location.looked, HasSubstr("/opt/games/share/garage: beside the program, with no build.json"));
}

}  // namespace
