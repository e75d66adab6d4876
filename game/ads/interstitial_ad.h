#pragma once

#include <string>

#include "platform/ads.h"
#include "platform/class_builder.h"
#include "platform/component.h"

// The game's one full-screen ad unit. It keeps no record of what is loaded or on
// screen: every request goes to the SDK and the SDK's refusals are only logged.
// The SDK keeps the unit alive until it has answered, also past a scene change.
class InterstitialAd : public platform::Component, public platform::LoadListener, public platform::ShowListener {
public:
    static void describe(platform::ClassBuilder<InterstitialAd>& b);

    void LoadAd();
    void ShowAd();

    void OnNimboAdsAdLoaded(std::string adUnitId) override;
    void OnNimboAdsFailedToLoad(std::string adUnitId, platform::LoadError error, std::string message) override;

    void OnNimboAdsShowFailure(std::string adUnitId, platform::ShowError error, std::string message) override;
    void OnNimboAdsShowStart(std::string adUnitId) override;
    void OnNimboAdsShowClick(std::string adUnitId) override;
    void OnNimboAdsShowComplete(std::string adUnitId, platform::ShowCompletionState showCompletionState) override;

private:
    // Chooses the unit identifier once; later edits of the two configured ids change nothing.
    void awake() override;

    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";
    std::string _adUnitId;
};
