/*
 * Fills one registry with the engine's classes followed by the game's and returns it by value;
 * callers share no state, as each call starts from an empty registry.
 */
#include "app/game_classes.h"

#include "ads/ads_initializer.h"
#include "ads/interstitial_ad.h"
#include "engine/engine_classes.h"
#include "menu/menu_manager.h"
#include "music/soundtrack_manager.h"
#include "music/start_ses.h"
#include "navigation/level_manager.h"
#include "navigation/nimbo_ads.h"
#include "race/manager_game.h"
#include "race/speed.h"
#include "selection/game_stats.h"

namespace app {

engine::ClassRegistry allClasses() {
    engine::ClassRegistry registry;
    // The registry is passed by reference here, so the engine's classes land in the same table as
    // the game's below.
    engine::registerEngineClasses(registry);
    // Each line pairs a type with the text it is registered under. Nothing derives one from the
    // other, so a new game class needs its own line and an existing string must stay as scene
    // files spell it.
    registry.add(engine::describeClass<GameStatsSc>("GameStatsSc"));
    registry.add(engine::describeClass<MenuMAnager>("MenuMAnager"));
    registry.add(engine::describeClass<ManagerGameSC>("ManagerGameSC"));
    registry.add(engine::describeClass<SpeedSc>("SpeedSc"));
    registry.add(engine::describeClass<LevelManager>("LevelManager"));
    registry.add(engine::describeClass<NimboAds>("NimboAds"));
    registry.add(engine::describeClass<AdsInitializer>("AdsInitializer"));
    registry.add(engine::describeClass<InterstitialAd>("InterstitialAd"));
    registry.add(engine::describeClass<StartSesSc>("StartSesSc"));
    registry.add(engine::describeClass<SoundtrackManager>("SoundtrackManager"));
    return registry;
}

}  // namespace app
