#pragma once

#include <cstddef>
#include <cstdint>

// Every hard limit on what content files and scripts may ask of the engine, in one
// place. Each is checked before the work it bounds, and its refusal names it, so a
// hand-made file can neither crash nor hang the game. docs/content-format.md and the
// script language's documentation quote these values.
namespace engine::limits {

// Content files (scenes, prefabs, clips, the build list).
inline constexpr std::size_t kContentFileBytes = 4 * 1024 * 1024;  // shipped files are under 40 KB
inline constexpr int kJsonNesting = 64;                            // arrays and objects inside each other
inline constexpr int kPrefabDepth = 16;                            // prefabs placing prefabs
inline constexpr std::size_t kObjectsPerScene = 100'000;           // after every prefab is expanded
inline constexpr std::size_t kObjectsInContent = 1'000'000;        // every scene and prefab entry together
inline constexpr double kClipSeconds = 600.0;                      // a clip's length from its recipe
inline constexpr std::size_t kDrawingParts = 256;                  // an art file's parts; shipped under 40
inline constexpr std::size_t kPolygonPoints = 64;                  // one polygon of a drawing
// Every clip's length together: what a front end holds once every clip was played,
// 44,100 samples a second of 4 bytes, some 106 MB. Shipped clips add up to 70 s.
inline constexpr double kSoundSecondsInContent = 600.0;
// What prefab copies add up to, counted from each entry's size before a copy is made:
// a few entries placing each other twice over would otherwise multiply a small file
// into gigabytes while every object limit holds. Text counts the bytes of names,
// texts, clip lists and bindings.
inline constexpr std::size_t kComponentsPerScene = 400'000;
inline constexpr std::size_t kSettingsPerScene = 1'000'000;          // field settings
inline constexpr std::size_t kTextBytesPerScene = 16 * 1024 * 1024;  // the scene's file and its copies
inline constexpr std::size_t kComponentsInContent = 1'000'000;       // every scene and prefab entry together
inline constexpr std::size_t kSettingsInContent = 2'000'000;
inline constexpr std::size_t kTextBytesInContent = 64 * 1024 * 1024;

// Physics content (Ground, Vehicle, Race): lengths in metres, masses in kilograms.
inline constexpr std::size_t kBodiesPerScene = 1024;  // a vehicle makes 3, a ground 1; shipped levels 241
inline constexpr std::size_t kGroundPoints = 4096;    // points of one ground's line; shipped under 200
inline constexpr double kWorldExtent = 100'000.0;     // any coordinate or distance, either way
inline constexpr double kSmallestSize = 0.05;         // a chassis's sides, a wheel's radius
inline constexpr double kLargestSize = 50.0;
inline constexpr double kSmallestMass = 1.0;  // a chassis or a wheel
inline constexpr double kLargestMass = 100'000.0;
inline constexpr double kLargestTorque = 1'000'000.0;  // newton metres
inline constexpr double kLargestSpeed = 200.0;         // metres per second
inline constexpr double kLargestSpringHz = 30.0;       // the physics steps 60 times a second
inline constexpr double kLargestFriction = 5.0;
inline constexpr double kLargestRaceSeconds = 60.0;  // a countdown, the wait before a car is put back

// The limits on what content adds up to as one load applies them: the stated ones
// unless a caller (a test showing a refusal on a small input) gives others.
struct ContentLimits {
    std::size_t objectsPerScene = kObjectsPerScene;
    std::size_t objectsInContent = kObjectsInContent;
    std::size_t componentsPerScene = kComponentsPerScene;
    std::size_t settingsPerScene = kSettingsPerScene;
    std::size_t textBytesPerScene = kTextBytesPerScene;
    std::size_t componentsInContent = kComponentsInContent;
    std::size_t settingsInContent = kSettingsInContent;
    std::size_t textBytesInContent = kTextBytesInContent;
    double soundSecondsInContent = kSoundSecondsInContent;
};

// Scripts for `garage run`.
inline constexpr std::size_t kScriptBytes = 1024 * 1024;
inline constexpr std::uint64_t kFramesPerCommand = 100'000'000;  // about half a minute headless
inline constexpr double kSecondsPerCommand = 86'400.0;           // a day of real time
inline constexpr double kSmallestStep = 1e-4;                    // seconds of real time per frame
inline constexpr double kLargestStep = 1.0;
// The work a whole run may ask for, counted as it goes: each frame counts the objects
// of its active scene and one for itself. Some 60 million frames of the shipped menu,
// about a minute of the heaviest scene the content limits allow.
inline constexpr std::uint64_t kObjectFramesPerRun = 10'000'000'000;

// What one message may list: a long list shows its first items and a count of the rest.
inline constexpr std::size_t kScriptProblemsShown = 100;  // a script's bad lines
inline constexpr std::size_t kNamesShown = 20;            // the build list's scene names

}  // namespace engine::limits
