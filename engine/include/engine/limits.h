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

// The object limits as one load applies them: the stated ones unless a caller (a test
// showing a refusal on a small input) gives others.
struct ContentLimits {
    std::size_t objectsPerScene = kObjectsPerScene;
    std::size_t objectsInContent = kObjectsInContent;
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
