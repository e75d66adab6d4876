/*
 * Passes load and show requests for one ad unit to the advertising service and logs the failures
 * it reports. awake must have chosen _adUnitId before either request, as both send that
 * identifier. The unit passes itself as the listener, so answers return to the callbacks below,
 * and a completed showing leads straight to the next load.
 */
#include "ads/interstitial_ad.h"

#include <string_view>

#include "platform/services.h"

void InterstitialAd::describe(platform::ClassBuilder<InterstitialAd>& b) {
    b.field("_androidAdUnitId", &InterstitialAd::_androidAdUnitId)
        .field("_iOsAdUnitId", &InterstitialAd::_iOsAdUnitId)
        .runtime("_adUnitId", &InterstitialAd::_adUnitId)
        .handler("LoadAd", &InterstitialAd::LoadAd)
        .handler("ShowAd", &InterstitialAd::ShowAd);
}

void InterstitialAd::awake() {
    const bool onIPhone = services().runtimePlatform() == platform::RuntimePlatform::IPhonePlayer;
    _adUnitId = onIPhone ? _iOsAdUnitId : _androidAdUnitId;
}

void InterstitialAd::LoadAd() {
    services().log().write("Loading Ad: " + _adUnitId);
    services().advertising().load(_adUnitId, *this);
}

// Does not check that an ad has loaded; a refusal arrives through OnNimboAdsShowFailure.
void InterstitialAd::ShowAd() {
    services().log().write("Showing Ad: " + _adUnitId);
    services().advertising().show(_adUnitId, *this);
}

// Nothing is shown on load: the ad waits for a call to ShowAd.
void InterstitialAd::OnNimboAdsAdLoaded(std::string) {}

void InterstitialAd::OnNimboAdsFailedToLoad(std::string adUnitId, platform::LoadError error, std::string message) {
    std::string line = "Error loading Ad Unit: " + adUnitId + " - ";
    line += platform::errorName(error);
    line += " - " + message;
    services().log().write(line);
}

// Unlike a completed showing, a failed one requests no new load.
void InterstitialAd::OnNimboAdsShowFailure(std::string adUnitId, platform::ShowError error, std::string message) {
    std::string line = "Error showing Ad Unit " + adUnitId + ": ";
    line += platform::errorName(error);
    line += " - " + message;
    services().log().write(line);
}

void InterstitialAd::OnNimboAdsShowStart(std::string) {}

void InterstitialAd::OnNimboAdsShowClick(std::string) {}

// A skipped showing is treated like a watched one: either way the next ad is wanted.
void InterstitialAd::OnNimboAdsShowComplete(std::string, platform::ShowCompletionState) {
    LoadAd();
}
