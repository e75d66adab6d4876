#pragma once

#include <optional>
#include <stdexcept>

namespace platform {

class NotSupportedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A wait counted in game time: it stretches as the game speed drops.
struct WaitForSeconds {
    float seconds = 0;
};

// A resumable routine that the engine's runner advances across frames.
class Routine {
public:
    virtual ~Routine() = default;
    // Performs the next step; true means "resume me once current()'s wait is over".
    virtual bool advance() = 0;
    // The wait handed out by the last advance; none before the first.
    virtual std::optional<WaitForSeconds> current() const = 0;
    // Routines are single-use; a rewind is refused with NotSupportedError.
    virtual void rewind() = 0;
};

}  // namespace platform
