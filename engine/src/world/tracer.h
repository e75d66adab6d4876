#pragma once

#include <cstdint>
#include <string_view>

#include "engine/sinks.h"

namespace engine {

// Stamps trace events with the frame they happen in. Callers test on() before they
// compose a text, so that tracing costs one load when nobody listens.
class Tracer {
public:
    void setSink(TraceSink* sink) { sink_ = sink; }
    bool on() const { return sink_ != nullptr; }
    void setFrame(std::uint64_t frame) { frame_ = frame; }
    void event(std::string_view text) const {
        if (sink_ != nullptr) sink_->event(frame_, text);
    }

private:
    TraceSink* sink_ = nullptr;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
