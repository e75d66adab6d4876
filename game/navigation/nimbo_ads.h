#pragma once

#include <cstdint>

#include "ads/interstitial_ad.h"
#include "platform/class_builder.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

// The level's restart and menu buttons. A process-wide counter of start hooks picks
// the pair: the ad variants only when it has just become exactly 2. An ad variant
// asks for the ad and changes the scene at once, whatever the SDK answers later.
class NimboAds : public platform::Component {
public:
    static void describe(platform::ClassBuilder<NimboAds>& b);

    void restartWithsAdsMethods();
    void menuWithAdsMethod();

    platform::Ref<InterstitialAd> adloader;
    // Start hooks since the last press of an ad variant; shared by every instance
    // and kept across scene loads.
    inline static std::int32_t reklamSayisi = 0;

private:
    void start() override;
    void showPlainPair();
    void showAdPair();

    platform::Ref<platform::GameObject> restartBtn;
    platform::Ref<platform::GameObject> menuBtn;
    platform::Ref<platform::GameObject> restartBtnAds;
    platform::Ref<platform::GameObject> menuBtnAds;
};
