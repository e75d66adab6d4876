#pragma once

#include <string>

#include "platform/class_builder.h"
#include "platform/component.h"

// Enters the level named in the scene. The name goes to the scene loader as it is:
// the loader refuses and reports a name that is not in the build list.
class LevelManager : public platform::Component {
public:
    static void describe(platform::ClassBuilder<LevelManager>& b);

    void LevelGit();

private:
    std::string gidilecekLevel;
};
