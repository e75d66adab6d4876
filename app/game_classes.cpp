/*
 * Builds the table through which a class name leads to a class: an empty registry is filled by the
 * engine first, then gets one description for each game class, and is returned by value, so each
 * call makes a new one.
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

platform::ClassRegistry allClasses() {
    platform::ClassRegistry registry;
    engine::registerEngineClasses(registry);
    // The registered name is a string of its own, so renaming the C++ type leaves it alone, while
    // changing the string changes what scene files have to write.
    registry.add(platform::describeClass<GameStatsSc>("GameStatsSc"));
    registry.add(platform::describeClass<MenuMAnager>("MenuMAnager"));
    registry.add(platform::describeClass<ManagerGameSC>("ManagerGameSC"));
    registry.add(platform::describeClass<SpeedSc>("SpeedSc"));
    registry.add(platform::describeClass<LevelManager>("LevelManager"));
    registry.add(platform::describeClass<NimboAds>("NimboAds"));
    registry.add(platform::describeClass<AdsInitializer>("AdsInitializer"));
    registry.add(platform::describeClass<InterstitialAd>("InterstitialAd"));
    registry.add(platform::describeClass<StartSesSc>("StartSesSc"));
    registry.add(platform::describeClass<SoundtrackManager>("SoundtrackManager"));
    return registry;
}

}  // namespace app
