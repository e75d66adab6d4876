#pragma once

// Scratch paths for tests that write files.

#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace testsupport {

// A path of its own under the test's temporary folder, which several builds' test
// programs may share at once: the process id alone does not tell them apart where
// every process has the same one (the WebAssembly builds under node), so a random
// number goes with it.
inline std::filesystem::path scratchPath(const std::string& name) {
    static const std::string suffix = [] {
        std::random_device random;
        return std::to_string(random()) + std::to_string(random());
    }();
    return std::filesystem::path(::testing::TempDir()) / (name + "_" + suffix);
}

}  // namespace testsupport
