/*
 * Passes a component's routine on to the routines service, and maps the ad enumerators to fixed
 * upper-case texts, with an empty view for a value outside the enumerators.
 */
#include "platform/ads.h"
#include "platform/component.h"
#include "platform/routine.h"
#include "platform/services.h"

namespace platform {

void Component::startRoutine(std::unique_ptr<Routine> routine) {
    // std::move gives up this function's hold on the routine, so nothing added below may use it.
    services().routines().start(*this, std::move(routine));
}

// The views point at string literals, which last as long as the program, so a caller may keep
// them.
std::string_view errorName(InitializationError error) {
    switch (error) {
        case InitializationError::InvalidGameId: return "INVALID_GAME_ID";
        case InitializationError::NetworkUnavailable: return "NETWORK_UNAVAILABLE";
        case InitializationError::Internal: return "INTERNAL";
    }
    // With no default in the switch, compilers that check enum switches can warn about an
    // unhandled enumerator; a value cast from outside the list ends here.
    return {};
}

std::string_view errorName(LoadError error) {
    switch (error) {
        case LoadError::NotInitialized: return "NOT_INITIALIZED";
        case LoadError::InvalidUnit: return "INVALID_UNIT";
        case LoadError::NoFill: return "NO_FILL";
        case LoadError::NetworkUnavailable: return "NETWORK_UNAVAILABLE";
        case LoadError::Timeout: return "TIMEOUT";
    }
    return {};
}

std::string_view errorName(ShowError error) {
    switch (error) {
        case ShowError::NotInitialized: return "NOT_INITIALIZED";
        case ShowError::NotLoaded: return "NOT_LOADED";
        case ShowError::AlreadyShowing: return "ALREADY_SHOWING";
        case ShowError::Internal: return "INTERNAL";
    }
    return {};
}

std::string_view stateName(ShowCompletionState state) {
    switch (state) {
        case ShowCompletionState::Completed: return "COMPLETED";
        case ShowCompletionState::Skipped: return "SKIPPED";
    }
    return {};
}

}  // namespace platform
