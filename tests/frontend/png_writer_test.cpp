/*
 * Checks writePng both ways: a picture written and read back through readPng must keep its size
 * and pixels, and a picture or path it will not take must give a message naming the reason. The
 * refusals are matched by a fragment of that message, so the rest of its wording may change.
 */
#include "frontend/png_writer.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "png_reader.h"

namespace {

using ::testing::HasSubstr;

frontend::RgbaImage gradient(int width, int height) {
    frontend::RgbaImage image{width, height, {}};
    // The cast wraps modulo 256: x 36, y 4, c 3 gives 108 + 28 + 150 = 286, stored as 30. The
    // fourth channel varies too, so lost or forced alpha would show.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) image.pixels.push_back(std::uint8_t(x * 3 + y * 7 + c * 50));
    return image;
}

TEST(PngWriter, WritesEveryPixelAsGiven) {
    // Unequal sides make swapped width and height fail.
    const frontend::RgbaImage image = gradient(37, 5);
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "png_writer_test.png";
    ASSERT_EQ(frontend::writePng(file, image), "");
    const frontendtest::ReadPng back = frontendtest::readPng(file);
    ASSERT_EQ(back.problem, "");
    EXPECT_EQ(back.image.width, 37);
    EXPECT_EQ(back.image.height, 5);
    EXPECT_EQ(back.image.pixels, image.pixels);
}

struct RefusedCase {
    const char* name;
    std::filesystem::path file;
    frontend::RgbaImage image;
    const char* problem;
};

class PngWriterRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(PngWriterRefuses, SaysWhy) {
    EXPECT_THAT(frontend::writePng(GetParam().file, GetParam().image), HasSubstr(GetParam().problem));
}

// TooFewPixels claims 4 x 4, which needs 64 bytes at four per pixel, but holds 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, PngWriterRefuses,
    ::testing::Values(RefusedCase{"NoSuchFolder",
                                  std::filesystem::path(testing::TempDir()) / "no-such-folder" / "x.png",
                                  gradient(2, 2), "cannot write"},
                      RefusedCase{"EmptyPicture", std::filesystem::path(testing::TempDir()) / "empty.png", {}, "empty"},
                      RefusedCase{"TooFewPixels", std::filesystem::path(testing::TempDir()) / "short.png",
                                  frontend::RgbaImage{4, 4, std::vector<std::uint8_t>(12)}, "does not match"}),
    [](const ::testing::TestParamInfo<RefusedCase>& named) { return std::string(named.param.name); });

// A pipe nobody reads would hold the game for ever, and a device is no picture.
TEST(PngWriter, WritesOnlyToRegularFilesAndNeverWaits) {
    const std::filesystem::path pipe = std::filesystem::path(testing::TempDir()) / "shot.fifo";
    // mkfifo fails when the path exists, so a pipe left by an earlier run goes first.
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_THAT(frontend::writePng(pipe, gradient(2, 2)), HasSubstr("is not a regular file"));
    std::filesystem::remove(pipe);
    EXPECT_THAT(frontend::writePng("/dev/null", gradient(2, 2)), HasSubstr("/dev/null: is not a regular file"));
    // Writes to this device fail as on a full disk, so this message shows that the file type
    // refused it.
    EXPECT_THAT(frontend::writePng("/dev/full", gradient(2, 2)), HasSubstr("is not a regular file"));
}

}  // namespace
