/*
 * Checks where a screenshot ends up, which sentence the caller gets back, and what that sentence
 * says when the picture cannot be written. The fixture holds a scratch home folder and a tiny
 * image, and passes the folder to the code under test through a made-up environment. The tests
 * then compare the returned sentence with what is on disk.
 */
#include "frontend/screenshot_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ScreenshotFile : public testing::Test {
protected:
    ScreenshotFile()
        : home(fs::path(testing::TempDir()) / ("screenshot_file_" + std::to_string(getpid()))),
          image{2, 2, std::vector<std::uint8_t>(16, 200)} {
        // Leftovers under the same process id would push the first picture to a "-2" name. The
        // folder is only cleared, not made, so the first save has to create it.
        fs::remove_all(home);
    }
    ~ScreenshotFile() override { fs::remove_all(home); }

    // The returned function reads home through this, so it must not outlive the fixture.
    frontend::Environment environment() const {
        return [this](const char* name) -> std::optional<std::string> {
            if (std::string(name) == "HOME") return home.string();
            return std::nullopt;
        };
    }

    fs::path home;
    frontend::RgbaImage image;
};

TEST_F(ScreenshotFile, GoesIntoANewPicturesFolderAndNeverOverAnother) {
    EXPECT_EQ(frontend::saveScreenshot(image, environment(), "20270101-120000"),
              "saved " + (home / "Pictures" / "garage-20270101-120000.png").string());
    EXPECT_EQ(frontend::saveScreenshot(image, environment(), "20270101-120000"),
              "saved " + (home / "Pictures" / "garage-20270101-120000-2.png").string());
    // A PNG's signature, header and end chunks alone take 8 + 25 + 12 = 45 bytes, so a larger file
    // also holds image data.
    EXPECT_GT(fs::file_size(home / "Pictures" / "garage-20270101-120000-2.png"), 50u);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(home / "Pictures"))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified. After sorting, "-2.png" comes before ".png" because '-' is a
    // lower character than '.'.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"garage-20270101-120000-2.png", "garage-20270101-120000.png"}))
        << "the pictures only, nothing of their writing left beside them";
}

TEST_F(ScreenshotFile, SaysWhyItCannot) {
    const frontend::Environment nothing = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    EXPECT_EQ(frontend::saveScreenshot(image, nothing, "x"), "no pictures folder: HOME is not set");
    // An ofstream makes no folders, so home must exist before the blocking file can be put in it.
    fs::create_directories(home);
    { std::ofstream(home / "Pictures") << "a file where the folder would be"; }
    EXPECT_EQ(frontend::saveScreenshot(image, environment(), "x").rfind("cannot make the folder ", 0), 0u);
    // With the blocking file gone, the empty image is the only obstacle left for the next call.
    fs::remove(home / "Pictures");
    EXPECT_EQ(frontend::saveScreenshot({}, environment(), "x"), "cannot read the window's pixels");
    EXPECT_FALSE(fs::exists(home / "Pictures" / "garage-x.png"));
}

TEST(ScreenshotStamp, IsTheDateAndTimeOfDay) {
    EXPECT_TRUE(std::regex_match(frontend::screenshotStamp(), std::regex("[0-9]{8}-[0-9]{6}")));
}

}  // namespace
