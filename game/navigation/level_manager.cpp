/*
 * Passes the level name set in the scene to the scene loader when the LevelGit handler runs.
 */
#include "navigation/level_manager.h"

#include "platform/services.h"

void LevelManager::describe(platform::ClassBuilder<LevelManager>& b) {
    b.sceneName("gidilecekLevel", &LevelManager::gidilecekLevel);
    b.handler("LevelGit", &LevelManager::LevelGit);
}

void LevelManager::LevelGit() {
    services().scenes().loadScene(gidilecekLevel);
}
