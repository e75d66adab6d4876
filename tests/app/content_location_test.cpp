/*
 * Checks where app::locateContent() finds the game's content and what it reports when it finds
 * none. The parameterized suite builds a small machine under a temporary folder from a Layout,
 * turns the same case into ContentPlaces, and compares the folder found with the one expected. The
 * second fixture leaves its folder empty and reads the text in `looked` instead. Both fixtures
 * keep every searched default inside their own root, so the result does not depend on what the
 * computer has installed.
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

// A machine with a build tree (its program in build/app, the link to its sources'
// content in build/share/garage, as the build makes it), an install prefix
// (prefix/bin, prefix/share/garage) and the folder the install was configured for
// (usr/share/garage). Each case says which parts hold content.
struct Layout {
    bool buildTree = true;
    bool installedContent = true;
    bool configuredContent = true;
    bool sourceContent = false;  // src/content: found only by a build that names it
};

// The name serves twice, as the test's name and as part of its folder's name, so it must be unique
// and hold only letters, digits and underscores.
struct LocationCase {
    const char* name;
    Layout layout;
    std::optional<fs::path> option;
    std::optional<fs::path> environment;
    const char* executable;            // relative to the machine's root; "" when unknown
    std::optional<const char*> found;  // relative to the root; none when nothing is found
    bool namesItsSources = false;      // a build that names its sources' content (under node)
};

class ContentLocationTest : public ::testing::TestWithParam<LocationCase> {
protected:
    void SetUp() override {
        // The random suffix keeps two runs of the same case, perhaps at the same time, from
        // sharing a folder.
        root_ = fs::path(::testing::TempDir()) /
                ("content_location_" + std::string(GetParam().name) + "_" + std::to_string(std::random_device{}()));
        fs::remove_all(root_);
        const Layout& layout = GetParam().layout;
        // These folders exist in every layout because the search goes through "..": a POSIX system
        // resolves build/app/../share/garage only if build/app is there. The program file itself
        // is never made.
        fs::create_directories(root_ / "build/app");
        fs::create_directories(root_ / "prefix/bin");
        if (layout.buildTree) {
            makeContent("src/built");
            fs::create_directories(root_ / "build/share");
            // The link's parent must exist before the link is made. The content lies in src/built,
            // so a case that expects build/share/garage also shows that the path is reported as
            // reached, not as the link's target.
            fs::create_directory_symlink(root_ / "src/built", root_ / "build/share/garage");
        }
        if (layout.installedContent) makeContent("prefix/share/garage");
        if (layout.configuredContent) makeContent("usr/share/garage");
        if (layout.sourceContent) makeContent("src/content");
    }
    void TearDown() override { fs::remove_all(root_); }

    // A build.json marks a folder as holding content; its empty object is enough for the search.
    void makeContent(const fs::path& folder) {
        fs::create_directories(root_ / folder);
        std::ofstream(root_ / folder / "build.json") << "{}";
    }

    // Describes the places from the case alone, whether or not SetUp made them, so a place can be
    // named and still hold nothing.
    app::ContentPlaces places() const {
        const LocationCase& c = GetParam();
        app::ContentPlaces p;
        p.option = c.option;
        p.environment = c.environment;
        // An unknown program must stay an empty path; joined to root_ it would pass for a known
        // location.
        p.executable = *c.executable ? root_ / c.executable : fs::path();
        p.besideExecutable = "../share/garage";
        if (c.namesItsSources) p.builtContent = root_ / "src/content";
        p.installed = root_ / "usr/share/garage";
        return p;
    }

    fs::path root_;
};

// Only the folder is compared here; `looked` is printed to explain a failure.
TEST_P(ContentLocationTest, FindsTheFirstPlaceThatHoldsContent) {
    const app::ContentLocation location = app::locateContent(places());
    const LocationCase& c = GetParam();
    if (!c.found) {
        EXPECT_EQ(location.folder, std::nullopt);
        return;
    }
    // The assertion ends the test when nothing was found, so the dereference below always has a
    // value.
    ASSERT_TRUE(location.folder.has_value()) << location.looked;
    // An absolute expectation such as "/given" is compared as it stands; a relative one is placed
    // under this run's root.
    const fs::path want = fs::path(*c.found).is_absolute() ? fs::path(*c.found) : root_ / *c.found;
    // Normalizing is purely textual: build/app/../share/garage becomes build/share/garage, and
    // symbolic links are not followed.
    EXPECT_EQ(location.folder->lexically_normal(), want.lexically_normal());
}

// The defaults of Layout apply, so even here src/content is absent; only sourcesOnly makes it.
const Layout everything{};
const Layout onlyConfigured{false, false, true};
const Layout nothing{false, false, false};
const Layout sourcesOnly{false, false, false, true};

// The cases go from the strongest place to the weakest. "/given", "/environment" and
// "/no/such/folder" are never created by the fixture, so an option or a set environment is taken
// without a look inside. For "elsewhere/garage" the place beside the program would be
// share/garage, which no layout makes, so the configured folder answers.
INSTANTIATE_TEST_SUITE_P(
    Places, ContentLocationTest,
    ::testing::Values(
        LocationCase{"OptionFirst", everything, fs::path("/given"), fs::path("/environment"), "build/app/garage",
                     "/given"},
        LocationCase{"OptionTakenEvenIfEmpty", nothing, fs::path("/no/such/folder"), {}, "", "/no/such/folder"},
        LocationCase{
            "EnvironmentBeforeBeside", everything, {}, fs::path("/environment"), "build/app/garage", "/environment"},
        LocationCase{"EmptyEnvironmentIsUnset", everything, {}, fs::path(""), "build/app/garage", "build/share/garage"},
        LocationCase{"BuildTreeProgramFollowsItsLink", everything, {}, {}, "build/app/garage", "build/share/garage"},
        LocationCase{"InstalledProgramReadsItsPrefix", everything, {}, {}, "prefix/bin/garage", "prefix/share/garage"},
        LocationCase{
            "MovedProgramFallsBackToTheConfiguredFolder", everything, {}, {}, "elsewhere/garage", "usr/share/garage"},
        LocationCase{"UnknownProgramReadsTheConfiguredFolder", onlyConfigured, {}, {}, "", "usr/share/garage"},
        LocationCase{"UnknownProgramReadsTheSourcesItNames", sourcesOnly, {}, {}, "", "src/content", true},
        LocationCase{
            "KnownProgramIgnoresTheSourcesItNames", sourcesOnly, {}, {}, "build/app/garage", std::nullopt, true},
        LocationCase{"NothingAnywhere", nothing, {}, {}, "build/app/garage", std::nullopt},
        LocationCase{"NothingAndNoProc", nothing, {}, {}, "", std::nullopt}),
    [](const ::testing::TestParamInfo<LocationCase>& named) { return std::string(named.param.name); });

// Places under a folder made for the test and left empty, never the machine's own:
// a package installed meanwhile (CI installs and purges one) must not answer.
class ContentLocationMessage : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::path(::testing::TempDir()) / ("content_location_message_" + std::to_string(std::random_device{}()));
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string at(const char* inside) const { return (root_ / inside).string(); }

    fs::path root_;
};

// With neither option nor environment set, the text has to name each remaining place and why it
// failed. The program's place is expected in normalized form: opt/games/bin/../share/garage reads
// opt/games/share/garage.
TEST_F(ContentLocationMessage, ListsEveryPlaceItLooked) {
    app::ContentPlaces places;
    places.executable = at("opt/games/bin/garage");
    places.besideExecutable = "../share/garage";
    places.installed = at("usr/share/garage");
    const app::ContentLocation location = app::locateContent(places);
    ASSERT_EQ(location.folder, std::nullopt);
    EXPECT_THAT(location.looked, HasSubstr("GARAGE_CONTENT: not set"));
    EXPECT_THAT(location.looked, HasSubstr(at("opt/games/share/garage") + ": beside the program, with no build.json"));
    EXPECT_THAT(location.looked, HasSubstr(at("usr/share/garage") + ": where it was installed, with no build.json"));
}

// Without `executable` the relative besideExecutable has nothing to start from, so the message
// gives that reason in place of a path, and the installed folder is still tried.
TEST_F(ContentLocationMessage, SaysWhenWhereTheProgramLiesIsUnknown) {
    app::ContentPlaces places;
    places.besideExecutable = "../share/garage";
    places.installed = at("usr/share/garage");
    const app::ContentLocation location = app::locateContent(places);
    ASSERT_EQ(location.folder, std::nullopt);
    EXPECT_THAT(location.looked, HasSubstr("beside the program: where it lies is unknown"));
    EXPECT_THAT(location.looked, HasSubstr(at("usr/share/garage") + ": where it was installed"));
}

}  // namespace
