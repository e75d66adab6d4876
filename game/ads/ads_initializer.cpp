#include "ads/ads_initializer.h"

#include "platform/services.h"

void AdsInitializer::describe(platform::ClassBuilder<AdsInitializer>& b) {
    b.field("_androidGameId", &AdsInitializer::_androidGameId)
        .field("_iOSGameId", &AdsInitializer::_iOSGameId)
        .field("_testMode", &AdsInitializer::_testMode)
        .runtime("_gameId", &AdsInitializer::_gameId)
        .field("interstitialAd", &AdsInitializer::interstitialAd)
        .handler("InitializeAds", &AdsInitializer::InitializeAds);
}

void AdsInitializer::awake() {
    InitializeAds();
}

// Nothing is validated here: an empty or wrong id goes to the SDK, whose refusal
// comes back through OnInitializationFailed.
void AdsInitializer::InitializeAds() {
    const bool onIPhone = services().runtimePlatform() == platform::RuntimePlatform::IPhonePlayer;
    _gameId = onIPhone ? _iOSGameId : _androidGameId;
    if (InterstitialAd* unit = interstitialAd.tryGet())
        unitForAnswer_ = std::static_pointer_cast<InterstitialAd>(unit->shared_from_this());
    services().advertising().initialize(_gameId, _testMode, *this);
}

void AdsInitializer::OnInitializationComplete() {
    services().log().write("Nimbo Ads initialization complete.");
    // Without a unit at start-up, the Ref reports the missing reference as usual.
    InterstitialAd& unit = unitForAnswer_ ? *unitForAnswer_ : *interstitialAd;
    unit.LoadAd();
}

void AdsInitializer::OnInitializationFailed(platform::InitializationError error, std::string message) {
    std::string line = "Nimbo Ads Initialization Failed: ";
    line += platform::errorName(error);
    line += " - " + message;
    services().log().write(line);
}
