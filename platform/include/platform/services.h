#pragma once

#include <memory>
#include <string_view>

namespace platform {

class Advertising;
class Component;
class Routine;

// Loads replace the current scene; a request is carried out at the next frame
// boundary. A name that is not in the build list is refused and reported by the
// engine, and the current scene stays.
class SceneLoader {
public:
    virtual void loadScene(std::string_view name) = 0;
    virtual void loadScene(int buildIndex) = 0;
    virtual int activeSceneBuildIndex() const = 0;

protected:
    ~SceneLoader() = default;
};

// The global game speed: 1 is normal; it holds across scene changes.
class GameClock {
public:
    virtual float timeScale() const = 0;
    virtual void setTimeScale(float scale) = 0;
    // Seconds of game time the current frame adds: its real step times the game
    // speed, so what moves by it slows with the game.
    virtual double deltaTime() const = 0;

protected:
    ~GameClock() = default;
};

class RoutineRunner {
public:
    // Takes the routine and advances it at once; it is dropped when `owner` ends.
    virtual void start(Component& owner, std::unique_ptr<Routine> routine) = 0;

protected:
    ~RoutineRunner() = default;
};

// One line of text per call.
class Log {
public:
    virtual void write(std::string_view line) = 0;

protected:
    ~Log() = default;
};

enum class RuntimePlatform { Android, IPhonePlayer, Desktop };

// What a component reaches of the engine besides its own object.
class Services {
public:
    virtual SceneLoader& scenes() = 0;
    virtual GameClock& clock() = 0;
    virtual RoutineRunner& routines() = 0;
    virtual Log& log() = 0;
    virtual RuntimePlatform runtimePlatform() const = 0;
    virtual Advertising& advertising() = 0;

protected:
    ~Services() = default;
};

}  // namespace platform
