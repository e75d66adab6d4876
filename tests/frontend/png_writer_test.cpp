#include "frontend/png_writer.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

namespace {

template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& tested) {
    return tested.param.name;
}

using Bytes = std::vector<std::uint8_t>;

std::uint32_t bigEndian(const Bytes& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// A reader for exactly what the writer makes: it checks every chunk's CRC with
// zlib's, inflates with zlib and undoes the five row filters, so a fault in our
// deflate, filters or framing shows as a failure here.
frontend::RgbaImage decode(const Bytes& png) {
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    frontend::RgbaImage image;
    Bytes compressed;
    std::vector<std::string> order;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = bigEndian(png, at);
        const std::string type(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8);
        const Bytes data(png.begin() + static_cast<long>(at) + 8, png.begin() + static_cast<long>(at + 8 + length));
        const uLong crc = ::crc32(0, png.data() + at + 4, static_cast<uInt>(length + 4));
        EXPECT_EQ(bigEndian(png, at + 8 + length), crc) << "CRC of " << type;
        order.push_back(type);
        if (type == "IHDR") {
            image.width = static_cast<int>(bigEndian(data, 0));
            image.height = static_cast<int>(bigEndian(data, 4));
            EXPECT_EQ(Bytes(data.begin() + 8, data.end()), (Bytes{8, 6, 0, 0, 0}));
        }
        if (type == "IDAT") compressed.insert(compressed.end(), data.begin(), data.end());
        at += 12 + length;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    Bytes raw((stride + 1) * static_cast<std::size_t>(image.height));
    uLongf rawSize = raw.size();
    EXPECT_EQ(uncompress(raw.data(), &rawSize, compressed.data(), compressed.size()), Z_OK);
    EXPECT_EQ(rawSize, raw.size());

    image.pixels.assign(stride * static_cast<std::size_t>(image.height), 0);
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* in = &raw[y * (stride + 1) + 1];
        std::uint8_t* row = &image.pixels[y * stride];
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        for (std::size_t x = 0; x < stride; ++x) {
            const int a = x >= 4 ? row[x - 4] : 0, b = up ? up[x] : 0, c = up && x >= 4 ? up[x - 4] : 0;
            const int predicted = filter == 1   ? a
                                  : filter == 2 ? b
                                  : filter == 3 ? (a + b) / 2
                                  : filter == 4 ? paeth(a, b, c)
                                                : 0;
            EXPECT_LE(filter, 4);
            row[x] = static_cast<std::uint8_t>(in[x] + predicted);
        }
    }
    return image;
}

frontend::RgbaImage makeImage(int width, int height, const std::function<std::uint8_t(int x, int y, int c)>& value) {
    frontend::RgbaImage image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) image.pixels.push_back(value(x, y, c));
    return image;
}

struct ImageCase {
    std::string name;
    std::function<frontend::RgbaImage()> make;
};

class PngRoundTrip : public testing::TestWithParam<ImageCase> {};

TEST_P(PngRoundTrip, DecodesToThePixelsWritten) {
    const frontend::RgbaImage image = GetParam().make();
    const frontend::RgbaImage back = decode(frontend::encodePng(image));
    EXPECT_EQ(back.width, image.width);
    EXPECT_EQ(back.height, image.height);
    EXPECT_TRUE(back.pixels == image.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Images, PngRoundTrip,
    testing::Values(
        ImageCase{"OnePixel", [] { return makeImage(1, 1, [](int, int, int c) { return std::uint8_t(40 * c + 3); }); }},
        ImageCase{
            "GradientsForEveryFilter",
            [] { return makeImage(257, 5, [](int x, int y, int c) { return std::uint8_t(x * (c + 1) + y * 31); }); }},
        ImageCase{"Noise",
                  [] {
                      std::mt19937 random(7);
                      return makeImage(64, 64, [&random](int, int, int) { return std::uint8_t(random() & 0xFF); });
                  }},
        // Rows that repeat two rows apart, 40 KB back: further than deflate may reach.
        ImageCase{"RepeatsBeyondTheWindow",
                  [] {
                      std::mt19937 random(11);
                      std::vector<std::uint8_t> row(20000);
                      for (std::uint8_t& b : row) b = std::uint8_t(random() & 0xFF);
                      return makeImage(5000, 4, [row](int x, int y, int c) {
                          return std::uint8_t(row[std::size_t(x) * 4 + std::size_t(c)] + (y % 2) * 17);
                      });
                  }},
        ImageCase{"LongRunsOfOneColour",
                  [] { return makeImage(700, 3, [](int x, int, int c) { return std::uint8_t(x < 350 ? c : 200); }); }}),
    caseName<ImageCase>);

// A stored (uncompressed) stream would be the whole 3.7 MB.
TEST(PngWriter, FlatScreenCompressesToUnderOnePercent) {
    const frontend::RgbaImage screen =
        makeImage(1280, 720, [](int x, int y, int c) { return std::uint8_t(x > 300 && y > 200 ? c * 60 : 255); });
    EXPECT_LT(frontend::encodePng(screen).size(), screen.pixels.size() / 100);
}

TEST(PngWriter, WritesTheFileAndReportsAnUnwritablePlace) {
    const frontend::RgbaImage image = makeImage(3, 2, [](int x, int y, int c) { return std::uint8_t(x + y + c); });
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / ("png_writer_test_" + std::to_string(getpid()) + ".png");
    ASSERT_EQ(frontend::writePng(file, image), "");
    std::ifstream in(file, std::ios::binary);
    const Bytes written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(written, frontend::encodePng(image));

    const std::string problem = frontend::writePng(file / "no-such-folder" / "x.png", image);
    EXPECT_NE(problem.find("cannot open"), std::string::npos) << problem;
    EXPECT_NE(frontend::writePng(file, frontend::RgbaImage{}), "");
}

}  // namespace
