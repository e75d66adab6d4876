#pragma once

#include <memory>
#include <string>

#include "ads/interstitial_ad.h"
#include "platform/ads.h"
#include "platform/class_builder.h"
#include "platform/component.h"
#include "platform/ref.h"

// Starts the advertising SDK as its object is created, with the game id of the
// platform the app runs on, and asks the interstitial unit for its first ad once
// the SDK is ready. It keeps no flag and never retries: each creation starts the
// SDK again, and the SDK keeps the component alive until it has answered.
class AdsInitializer : public platform::Component, public platform::InitializationListener {
public:
    static void describe(platform::ClassBuilder<AdsInitializer>& b);

    void InitializeAds();

    void OnInitializationComplete() override;
    void OnInitializationFailed(platform::InitializationError error, std::string message) override;

    platform::Ref<InterstitialAd> interstitialAd;

private:
    void awake() override;

    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = true;
    std::string _gameId;
    // The SDK may answer after this scene was replaced, and the unit must still take
    // the load request then; a Ref would read missing by that time.
    std::shared_ptr<InterstitialAd> unitForAnswer_;
};
