/*
 * Turns an RGBA image into the bytes of a PNG and can write them to disk. The pixels are filtered
 * row by row, compressed into one deflate block, wrapped in a zlib header and checksum, and framed
 * as chunks that carry a CRC. The zlib checksum covers the filtered bytes, not the compressed
 * ones, so filtering has to finish before either is made. The helpers append to byte vectors
 * handed to them, and the only state kept between calls is the CRC table.
 */
#include "frontend/png_writer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
#include <fstream>
#include <span>

namespace frontend {

namespace {

constexpr int kChannels = 4;

// Entry n is what one byte becomes after eight shift-and-xor steps, so crc32 needs a lookup per
// byte rather than a loop per bit. The polynomial is bit-reversed, hence the right shifts and the
// test of the lowest bit. Entry 128 shifts down to 1 in seven steps, and the eighth makes it
// 0xEDB88320.
std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Starting from all ones makes leading zero bytes count; from zero they would leave the sum
// unchanged. The table is built on the first call, and empty input gives 0.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = makeCrcTable();
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::uint8_t byte : bytes) crc = table[(crc ^ byte) & 0xFFU] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFU;
}

// Both sums stay below 65521, so each fits in 16 bits and the two pack into one word. Reducing
// after each byte rules out overflow. The single byte 5 gives a = 6 and b = 6, so 0x00060006.
std::uint32_t adler32(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t mod = 65521;
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : bytes) {
        a = (a + byte) % mod;
        b = (b + a) % mod;
    }
    return (b << 16) | a;
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Deflate's bit order: values go in least significant bit first, Huffman codes
// most significant bit first.
class BitWriter {
public:
    // Keeps a reference, so the vector must outlive the writer.
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bit((value >> i) & 1U);
    }
    void code(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) bit((code >> i) & 1U);
    }
    // Pads a part-filled byte with zeros in its high bits and adds nothing on a byte edge. Called
    // by hand in the middle of a block, it would insert padding that a decoder reads as data.
    void flush() {
        if (used_ > 0) out_.push_back(current_);
        current_ = 0;
        used_ = 0;
    }

private:
    // used_ is 0 to 7 on entry, the position the next bit takes, counted from the low end of the
    // byte.
    void bit(std::uint32_t value) {
        current_ = static_cast<std::uint8_t>(current_ | (value << used_));
        if (++used_ == 8) flush();
    }

    std::vector<std::uint8_t>& out_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

// The fixed Huffman code of deflate (RFC 1951, 3.2.6).
void literalOrLength(BitWriter& writer, int symbol) {
    const auto s = static_cast<std::uint32_t>(symbol);
    // Symbols up to 255 are literal bytes, 256 ends the block and those above stand for match
    // lengths. Symbol 65 goes out as 0x71 in 8 bits, symbol 256 as seven zeros.
    if (symbol < 144)
        writer.code(0x30 + s, 8);
    else if (symbol < 256)
        writer.code(0x190 + s - 144, 9);
    else if (symbol < 280)
        writer.code(s - 256, 7);
    else
        writer.code(0xC0 + s - 280, 8);
}

// Entry i of the two length tables belongs together: the smallest length of a code, and how many
// extra bits say how far above it the length lies. 258 has an entry of its own, though 227 with
// five extra bits could reach it too.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Paired in the same way; the last entry reaches 24577 + 8191 = 32768, exactly deflate's window.
constexpr std::array<int, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                               33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void match(BitWriter& writer, int length, int distance) {
    // Takes the largest base not above the value and sends the rest as extra bits. Length 20 finds
    // base 19 at index 12, so symbol 269 and then 1 in two bits. The length must be 3 to 258 and
    // the distance at least 1, or the searches would run below index 0.
    int l = 28;
    while (kLengthBase[l] > length) --l;
    literalOrLength(writer, 257 + l);
    writer.bits(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    int d = 29;
    while (kDistanceBase[d] > distance) --d;
    // Distance codes have a plain five-bit code of their own, separate from the literal and length
    // symbols.
    writer.code(static_cast<std::uint32_t>(d), 5);
    writer.bits(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// One fixed-Huffman block with LZ77 matches found through a hash of the next three
// bytes. Screens are mostly flat colour, which filtering turns into long runs.
std::vector<std::uint8_t> deflate(std::span<const std::uint8_t> data) {
    // The window and the match lengths are deflate's limits; maxChain is a free choice that trades
    // compression for time by capping the candidates tried at each position.
    constexpr int window = 32768, minMatch = 3, maxMatch = 258, maxChain = 32;
    constexpr int hashBits = 15;
    std::vector<std::uint8_t> out;
    BitWriter writer(out);
    writer.bits(1, 1);  // the last block
    writer.bits(1, 2);  // fixed Huffman codes

    const int size = static_cast<int>(data.size());
    // head holds the newest position for each hash, and previous links a position to the one
    // before it with the same hash. Its slots are reused once positions lie a window apart.
    std::vector<int> head(1 << hashBits, -1);
    std::vector<int> previous(window, -1);
    // Reads three bytes from i, so callers must first check that i + 2 is inside the data.
    auto hashAt = [&](int i) {
        const std::uint32_t v = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
        return static_cast<int>((v * 2654435761U) >> (32 - hashBits));
    };
    auto insert = [&](int i) {
        if (i + minMatch > size) return;
        const int h = hashAt(i);
        previous[i % window] = head[h];
        head[h] = i;
    };

    int i = 0;
    while (i < size) {
        int bestLength = 0, bestDistance = 0;
        if (i + minMatch <= size) {
            const int limit = std::min(maxMatch, size - i);
            int candidate = head[hashAt(i)];
            // Goes from the nearest candidate to older ones, and the strict comparison below keeps
            // the shorter distance on a tie. Bytes are compared from the start, so a hash
            // collision costs time but not correctness. The source may overlap the target: a run
            // of zeros becomes one literal and then matches at distance 1.
            for (int chain = 0; candidate >= 0 && i - candidate <= window && chain < maxChain; ++chain) {
                int length = 0;
                while (length < limit && data[candidate + length] == data[i + length]) ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = i - candidate;
                    if (length == limit) break;
                }
                const int next = previous[candidate % window];
                if (next >= candidate) break;  // the slot was reused by a newer position
                candidate = next;
            }
        }
        if (bestLength >= minMatch) {
            match(writer, bestLength, bestDistance);
            // Positions inside the match are indexed too, so that later data can match from the
            // middle of it.
            for (int k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            literalOrLength(writer, data[i]);
            insert(i);
            ++i;
        }
    }
    literalOrLength(writer, 256);
    writer.flush();
    return out;
}

// Returns whichever neighbour lies closest to a + b - c. Ties prefer a, then b, an order PNG fixes
// because the decoder must make the same choice. For 10, 20 and 10 the estimate is 20, so b wins.
std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Each row gets the filter whose output has the smallest sum of magnitudes, the
// usual heuristic; it turns flat areas and gradients into runs of zeros.
std::vector<std::uint8_t> filteredRows(const RgbaImage& image) {
    const std::size_t stride = static_cast<std::size_t>(image.width) * kChannels;
    std::vector<std::uint8_t> out;
    // One more byte per row, for the filter number in front of it.
    out.reserve((stride + 1) * static_cast<std::size_t>(image.height));
    std::vector<std::uint8_t> candidate(stride), best(stride);
    // Stands in for the row above the first one, which PNG takes as zeros.
    const std::vector<std::uint8_t> zeroRow(stride, 0);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.pixels.data() + stride * static_cast<std::size_t>(y);
        const std::uint8_t* up = y > 0 ? row - stride : zeroRow.data();
        long bestScore = -1;
        std::uint8_t bestFilter = 0;
        for (std::uint8_t filter = 0; filter < 5; ++filter) {
            long score = 0;
            for (std::size_t x = 0; x < stride; ++x) {
                // The same channel of the pixel to the left, four bytes back, or 0 at the row's
                // start.
                const int left = x >= kChannels ? row[x - kChannels] : 0;
                const int upLeft = x >= kChannels ? up[x - kChannels] : 0;
                int predicted = 0;
                switch (filter) {
                    case 1: predicted = left; break;
                    case 2: predicted = up[x]; break;
                    case 3: predicted = (left + up[x]) / 2; break;
                    case 4: predicted = paeth(left, up[x], upLeft); break;
                    default: break;
                }
                // Wraps modulo 256, and the decoder undoes it by adding modulo 256. 5 predicted as
                // 6 is stored as 255, which the score reads as -1 and counts as 1.
                candidate[x] = static_cast<std::uint8_t>(row[x] - predicted);
                score += std::abs(static_cast<std::int8_t>(candidate[x]));
            }
            // The score of -1 lets filter 0 in first; on a tie the lower filter number stays.
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestFilter = filter;
                // A swap saves a copy; the next filter overwrites the whole of candidate anyway.
                best.swap(candidate);
            }
        }
        out.push_back(bestFilter);
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

void chunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the CRC covers the type and the data but not the
    // length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(std::span(out).subspan(start)));
}

}  // namespace

std::vector<std::uint8_t> encodePng(const RgbaImage& image) {
    assert(image.width > 0 && image.height > 0 && "a PNG holds at least one pixel");
    assert(image.pixels.size() == static_cast<std::size_t>(image.width) * image.height * kChannels &&
           "pixels must hold width * height RGBA values");

    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(image.width));
    putBigEndian(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace

    const std::vector<std::uint8_t> raw = filteredRows(image);
    std::vector<std::uint8_t> zlib = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
    const std::vector<std::uint8_t> compressed = deflate(raw);
    zlib.insert(zlib.end(), compressed.begin(), compressed.end());
    putBigEndian(zlib, adler32(raw));

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", {});
    return png;
}

std::string writePng(const std::filesystem::path& file, const RgbaImage& image) {
    // Checked before encodePng, which would assert on such an image.
    if (image.width <= 0 || image.height <= 0) return "there is no image to write";
    const std::vector<std::uint8_t> png = encodePng(image);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot open " + file.string() + " for writing";
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Buffered bytes may reach the disk only on closing, so the stream is tested once more
    // afterwards to report a late failure.
    out.close();
    if (!out) return "cannot write " + file.string();
    return {};
}

}  // namespace frontend
