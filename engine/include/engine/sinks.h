#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Sinks for what the engine reports. All are called on the main thread.
class LogSink {
public:
    virtual void line(std::string_view text) = 0;

protected:
    ~LogSink() = default;
};

// One call per event, in the order events happen: "active PATH true",
// "load NAME", "loaded NAME INDEX", "log TEXT", "speed V", "audio PATH play CLIP",
// "ad show UNIT", "error TEXT"... `frame` is 0 before the first frame.
class TraceSink {
public:
    virtual void event(std::uint64_t frame, std::string_view text) = 0;

protected:
    ~TraceSink() = default;
};

// Engine-reported errors (a missing reference, a refused scene name); the engine
// goes on running after each.
class ErrorSink {
public:
    virtual void error(std::string_view text) = 0;

protected:
    ~ErrorSink() = default;
};

}  // namespace engine
