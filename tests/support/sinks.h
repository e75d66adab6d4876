#pragma once

// Sinks that keep what the engine reports, for tests to read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace testsupport {

// Engine errors, one line each, in the order reported.
class ErrorRecorder final : public engine::ErrorSink {
public:
    void error(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

struct TraceEvent {
    std::uint64_t frame;
    std::string text;
};

// Trace events with their frames, in the order they happen.
class TraceRecorder final : public engine::TraceSink {
public:
    void event(std::uint64_t frame, std::string_view text) override { events.push_back({frame, std::string(text)}); }
    // The texts of the events, without their frames, optionally only those of one frame.
    std::vector<std::string> texts(std::optional<std::uint64_t> frame = std::nullopt) const {
        std::vector<std::string> out;
        for (const TraceEvent& e : events)
            if (!frame || e.frame == *frame) out.push_back(e.text);
        return out;
    }
    // The events as the runner prints them: "FRAME TEXT".
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const TraceEvent& e : events) out.push_back(std::to_string(e.frame) + " " + e.text);
        return out;
    }
    // The printed lines that contain `part`.
    std::vector<std::string> linesWith(std::string_view part) const {
        std::vector<std::string> out;
        for (const std::string& line : lines())
            if (line.find(part) != std::string::npos) out.push_back(line);
        return out;
    }
    std::vector<TraceEvent> events;
};

}  // namespace testsupport
