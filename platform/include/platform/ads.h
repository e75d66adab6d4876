#pragma once

#include <string>
#include <string_view>

namespace platform {

// The advertising SDK as the game sees it. Every call returns at once; answers
// arrive later on the main thread, between frames, never inside a call. The SDK
// keeps each listener alive until it has answered it.

enum class InitializationError { InvalidGameId, NetworkUnavailable, Internal };
enum class LoadError { NotInitialized, InvalidUnit, NoFill, NetworkUnavailable, Timeout };
enum class ShowError { NotInitialized, NotLoaded, AlreadyShowing, Internal };
enum class ShowCompletionState { Completed, Skipped };

// The names as the SDK spells them ("INVALID_GAME_ID"); "" for a value it does not know.
std::string_view errorName(InitializationError error);
std::string_view errorName(LoadError error);
std::string_view errorName(ShowError error);
std::string_view stateName(ShowCompletionState state);

class InitializationListener {
public:
    virtual ~InitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, std::string message) = 0;
};

class LoadListener {
public:
    virtual ~LoadListener() = default;
    virtual void OnNimboAdsAdLoaded(std::string adUnitId) = 0;
    virtual void OnNimboAdsFailedToLoad(std::string adUnitId, LoadError error, std::string message) = 0;
};

class ShowListener {
public:
    virtual ~ShowListener() = default;
    virtual void OnNimboAdsShowFailure(std::string adUnitId, ShowError error, std::string message) = 0;
    virtual void OnNimboAdsShowStart(std::string adUnitId) = 0;
    virtual void OnNimboAdsShowClick(std::string adUnitId) = 0;
    virtual void OnNimboAdsShowComplete(std::string adUnitId, ShowCompletionState state) = 0;
};

class Advertising {
public:
    virtual void initialize(std::string gameId, bool testMode, InitializationListener& listener) = 0;
    virtual void load(std::string adUnitId, LoadListener& listener) = 0;
    virtual void show(std::string adUnitId, ShowListener& listener) = 0;

protected:
    ~Advertising() = default;
};

}  // namespace platform
