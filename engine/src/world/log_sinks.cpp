/*
 * Writes log text line by line, either to a stream that must outlive its sink or to a file that is
 * emptied on opening and throws if it cannot be opened.
 */
#include "engine/log_sinks.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace engine {

StreamLogSink::StreamLogSink(std::ostream& out) : out_(out) {}
StreamLogSink::StreamLogSink() : StreamLogSink(std::cout) {}

void StreamLogSink::line(std::string_view text) {
    out_ << text << '\n';
}

FileLogSink::FileLogSink(const std::filesystem::path& file) : out_(file, std::ios::out | std::ios::trunc) {
    if (!out_.is_open())
        throw std::runtime_error("cannot open log file " + file.string() + ": " + std::strerror(errno));
}

void FileLogSink::line(std::string_view text) {
    // Flushed per line, so lines already logged survive a later crash.
    out_ << text << '\n' << std::flush;
}

}  // namespace engine
