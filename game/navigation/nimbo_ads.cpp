#include "navigation/nimbo_ads.h"

#include <limits>

#include "platform/services.h"

namespace {

constexpr std::int32_t startsThatOfferAds = 2;
constexpr const char* menuScene = "m";

}  // namespace

void NimboAds::describe(platform::ClassBuilder<NimboAds>& b) {
    b.field("adloader", &NimboAds::adloader);
    b.global("reklamSayisi", &NimboAds::reklamSayisi);
    b.field("restartBtn", &NimboAds::restartBtn)
        .field("menuBtn", &NimboAds::menuBtn)
        .field("restartBtnAds", &NimboAds::restartBtnAds)
        .field("menuBtnAds", &NimboAds::menuBtnAds);
    b.handler("restartWithsAdsMethods", &NimboAds::restartWithsAdsMethods)
        .handler("menuWithAdsMethod", &NimboAds::menuWithAdsMethod);
}

void NimboAds::start() {
    showPlainPair();
    // Saturates instead of wrapping: signed overflow is undefined, and a wrapped
    // counter would climb back to 2 and offer the ads again although no ad variant
    // was pressed. Held at the top it keeps giving the plain pair, as any count
    // above 2 does.
    if (reklamSayisi < std::numeric_limits<std::int32_t>::max()) ++reklamSayisi;
    if (reklamSayisi == startsThatOfferAds) showAdPair();
}

void NimboAds::showPlainPair() {
    restartBtn->setActive(true);
    menuBtn->setActive(true);
    restartBtnAds->setActive(false);
    menuBtnAds->setActive(false);
}

void NimboAds::showAdPair() {
    restartBtn->setActive(false);
    menuBtn->setActive(false);
    restartBtnAds->setActive(true);
    menuBtnAds->setActive(true);
}

void NimboAds::restartWithsAdsMethods() {
    adloader->ShowAd();
    reklamSayisi = 0;
    platform::SceneLoader& scenes = services().scenes();
    scenes.loadScene(scenes.activeSceneBuildIndex());
}

void NimboAds::menuWithAdsMethod() {
    adloader->ShowAd();
    reklamSayisi = 0;
    services().scenes().loadScene(menuScene);
}
