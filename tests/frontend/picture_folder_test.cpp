/*
 * Checks which folder pictures go to and what a screenshot file is called. The parameterised cases
 * build a scratch home folder, may write a user-dirs.dirs file for it, and hand picturesFolder a
 * lookup function that answers from a map, so the process's own environment stays as it was.
 * Separate tests cover an absolute folder, a missing HOME, and a second screenshot with the same
 * time stamp as the first.
 */
#include "frontend/picture_folder.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct FolderCase {
    const char* name;
    const char* userDirs;  // the file's text; null: no file
    bool configHome;       // XDG_CONFIG_HOME set, to a folder of its own
    const char* expected;  // under the home folder
};

class PicturesFolder : public testing::TestWithParam<FolderCase> {
protected:
    // The case name keeps the homes apart. Clearing first matters after an aborted run, whose
    // leftover user-dirs.dirs could change what a case finds.
    PicturesFolder() : home(fs::path(testing::TempDir()) / ("pictures_home_" + std::string(GetParam().name))) {
        fs::remove_all(home);
        fs::create_directories(home);
    }
    ~PicturesFolder() override { fs::remove_all(home); }

    fs::path home;
};

TEST_P(PicturesFolder, FollowsTheUsersDirectoriesFileOrFallsBackToPictures) {
    const FolderCase& c = GetParam();
    std::map<std::string, std::string> variables{{"HOME", home.string()}};
    // With configHome set, the file exists only under "elsewhere" and .config is not created, so
    // "Fotos" can be found only by following XDG_CONFIG_HOME.
    const fs::path config = c.configHome ? home / "elsewhere" : home / ".config";
    if (c.configHome) variables["XDG_CONFIG_HOME"] = config.string();
    if (c.userDirs != nullptr) {
        fs::create_directories(config);
        std::ofstream(config / "user-dirs.dirs") << c.userDirs;
    }
    const auto found = frontend::picturesFolder([&](const char* name) -> std::optional<std::string> {
        const auto it = variables.find(name);
        return it == variables.end() ? std::nullopt : std::optional(it->second);
    });
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, home / c.expected);
}

// Paths compare element by element, so "dots_are_resolved" passes only if $HOME/a/../Shots comes
// back as $HOME/Shots. The refused values all fall back to Pictures instead of giving no folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, PicturesFolder,
    testing::Values(FolderCase{"no_file", nullptr, false, "Pictures"},
                    FolderCase{"home_relative", "# written by the desktop\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", false,
                               "Bilder"},
                    FolderCase{"config_home", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", true, "Fotos"},
                    FolderCase{"other_keys_only", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", false, "Pictures"},
                    FolderCase{"home_itself_means_none", "XDG_PICTURES_DIR=\"$HOME/\"\n", false, "Pictures"},
                    FolderCase{"relative_is_refused", "XDG_PICTURES_DIR=\"Pictures/../..\"\n", false, "Pictures"},
                    FolderCase{"unquoted_is_refused", "XDG_PICTURES_DIR=$HOME/Shots\n", false, "Pictures"},
                    FolderCase{"dots_are_resolved", "XDG_PICTURES_DIR=\"$HOME/a/../Shots\"\n", false, "Shots"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PicturesFolderAbsolute, AnAbsoluteFolderIsTakenAsWritten) {
    const fs::path home = fs::path(testing::TempDir()) / "pictures_absolute";
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/shots\"\n";
    const auto found = frontend::picturesFolder([&](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "HOME") return home.string();
        return std::nullopt;
    });
    EXPECT_EQ(found, fs::path("/srv/shots"));
    fs::remove_all(home);
}

TEST(PicturesFolderAbsolute, WithoutAHomeThereIsNoFolder) {
    EXPECT_FALSE(frontend::picturesFolder([](const char*) { return std::optional<std::string>(); }).has_value());
}

TEST(NewScreenshotFile, NeverNamesAFileThatExists) {
    const fs::path folder = fs::path(testing::TempDir()) / "screenshot_names";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path first = frontend::newScreenshotFile(folder, "20261224-091500");
    EXPECT_EQ(first, folder / "garage-20261224-091500.png");
    // The name is taken only once the file exists, so it is created here; the temporary stream
    // closes at the end of the statement, before the second call looks.
    std::ofstream(first) << "x";
    const fs::path second = frontend::newScreenshotFile(folder, "20261224-091500");
    EXPECT_EQ(second, folder / "garage-20261224-091500-2.png");
    fs::remove_all(folder);
}

}  // namespace
