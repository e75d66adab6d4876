/*
 * Writes an RGBA picture as a PNG through libpng and reports the outcome as text, empty on
 * success. The picture's size is checked before the file is opened, because opening truncates
 * whatever was there.
 */
#include "frontend/png_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frontend {

namespace {

// The file opened for writing only if it is a regular one: without waiting, so that a
// pipe nobody reads or a device cannot hold the game, and nothing written to those.
std::FILE* openRegularFile(const std::filesystem::path& file, std::string& problem) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // ENXIO is what a non-blocking open for writing gives on a pipe without a reader.
        problem = errno == ENXIO ? "is not a regular file" : std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        problem = "is not a regular file";
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the stream owns the descriptor and fclose closes both; on failure it still has to
    // be closed here.
    std::FILE* stream = ::fdopen(fd, "wb");
    if (stream == nullptr) {
        // Read before close, which may change errno.
        problem = std::strerror(errno);
        ::close(fd);
    }
    return stream;
}

}  // namespace

std::string writePng(const std::filesystem::path& file, const RgbaImage& image) {
    // Each side is widened before multiplying, so a large picture cannot overflow int. A 2 by 3
    // picture needs 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        return "the picture is empty or its size does not match its pixels";
    std::string problem;
    std::FILE* stream = openRegularFile(file, problem);
    if (stream == nullptr) return "cannot write " + file.string() + ": " + problem;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    const bool written = png_image_write_to_stdio(&png, stream, 0, image.pixels.data(), 0, nullptr) != 0;
    // Closed before either result is looked at, so a failed write leaks no stream. Buffered bytes
    // are flushed here, so a full disk may show only now.
    const bool closed = std::fclose(stream) == 0;
    if (!written) return "cannot write " + file.string() + ": " + png.message;
    if (!closed) return "cannot write " + file.string() + ": " + std::strerror(errno);
    return "";
}

}  // namespace frontend
