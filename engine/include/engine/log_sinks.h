#pragma once

#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sinks.h"

namespace engine {

// Keeps every line, for tests.
class MemoryLogSink final : public LogSink {
public:
    void line(std::string_view text) override { lines_.emplace_back(text); }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// Writes each line to a stream, standard output unless told otherwise.
class StreamLogSink final : public LogSink {
public:
    explicit StreamLogSink(std::ostream& out);
    StreamLogSink();
    void line(std::string_view text) override;

private:
    std::ostream& out_;
};

// Writes each line to a file, replacing what it held, and flushes it at once so
// that the log survives a crash.
class FileLogSink final : public LogSink {
public:
    // Throws std::runtime_error naming the file when it cannot be opened.
    explicit FileLogSink(const std::filesystem::path& file);
    void line(std::string_view text) override;

private:
    std::ofstream out_;
};

}  // namespace engine
