// Random visits of the shipped game, checked after every frame. Each visit is a new
// engine on one platform: it presses live buttons and moves live sliders at random,
// forces ad failures, acts on ads on screen, and changes scenes while the ad network
// still owes answers. After every frame:
//   - the engine reported no error, and every log line is one of the game's own texts;
//   - in the garage, after a frame whose hooks ran (no ad covering it), exactly one
//     vehicle flag is true in each row, and its preview is the one shown;
//   - in a level, exactly one vehicle of each row is on, and it is the chosen one;
//   - the ad counter rises by one at each level start (from 0 after an ad variant),
//     changes otherwise only to 0 when an ad variant is pressed, and once the level
//     has started the ad variants show exactly when it is 2;
// and resident memory stays flat from the middle of the run to its end.
//
//   soak [--seconds S] [--visits N] [--seed N]     (defaults: 10 s, no visit limit)
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "app/game_classes.h"
#include "engine/ad_network.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "navigation/nimbo_ads.h"
#include "platform/widgets.h"
#include "selection/game_stats.h"

namespace {

// What the run covered, for its summary.
struct Coverage {
    std::uint64_t frames = 0, garageFrames = 0, levelFrames = 0, levelStarts = 0, adsShown = 0, failures = 0;
};
Coverage covered;

[[noreturn]] void broken(std::uint64_t visit, std::uint64_t frame, const std::string& what) {
    std::cerr << "soak: visit " << visit << ", frame " << frame << ": " << what << '\n';
    std::exit(1);
}

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// Every text the game logs, with the unit and error names it can carry.
const std::regex& gameTexts() {
    static const std::string unit = "(Interstitial_Android|Interstitial_iOS)";
    static const std::regex texts("Nimbo Ads initialization complete\\.|Loading Ad: " + unit + "|Showing Ad: " + unit +
                                  "|Nimbo Ads Initialization Failed: [A-Z_]+ - .*|Error loading Ad Unit: " + unit +
                                  " - [A-Z_]+ - .*|Error showing Ad Unit " + unit + ": [A-Z_]+ - .*");
    return texts;
}

class Visit final : engine::LogSink, engine::ErrorSink, engine::TraceSink {
public:
    Visit(const engine::Content& content, const engine::ClassRegistry& classes, std::mt19937_64& random,
          std::uint64_t number)
        : random_(random),
          number_(number),
          engine_(content, classes,
                  {random() % 2 == 0 ? platform::RuntimePlatform::Android : platform::RuntimePlatform::IPhonePlayer,
                   1.0 / 60.0}) {
        engine_.addLogSink(*this);
        engine_.setErrorSink(this);
        // The trace tells a scene loaded again (a restart) from the same scene going on.
        engine_.setTraceSink(this);
    }

    void run(int actions) {
        if (!engine_.start()) broken(number_, 0, "the engine does not start");
        frame();
        for (int i = 0; i < actions; ++i) {
            act();
            const int frames = pick(0, 3) == 0 ? pick(30, 700) : pick(1, 3);
            for (int f = 0; f < frames; ++f) frame();
        }
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    void line(std::string_view text) override {
        if (text.starts_with("Showing Ad")) ++covered.adsShown;
        if (text.starts_with("Error") || text.starts_with("Nimbo Ads Initialization Failed")) ++covered.failures;
        if (!std::regex_match(text.begin(), text.end(), gameTexts()))
            broken(number_, engine_.frame(), "a log line that is none of the game's texts: " + std::string(text));
    }
    void event(std::uint64_t, std::string_view text) override {
        if (text.starts_with("loaded ")) loaded_ = true;
    }
    void error(std::string_view text) override {
        broken(number_, engine_.frame(), "the engine reported: " + std::string(text));
    }

    std::vector<engine::SceneObject*> liveWith(std::type_index widget) {
        std::vector<engine::SceneObject*> found;
        for (engine::SceneObject* object : engine_.activeScene()->objects())
            if (object->live() && object->findByType(widget) != nullptr) found.push_back(object);
        return found;
    }

    void act() {
        engine::SimulatedAdNetwork& network = engine_.adNetwork();
        switch (pick(0, 19)) {
            case 0: {
                const auto sliders = liveWith(typeid(platform::Slider));
                if (!sliders.empty())
                    engine_.queueSlide(
                        *sliders[static_cast<std::size_t>(pick(0, static_cast<int>(sliders.size()) - 1))],
                        static_cast<float>(pick(-20, 120)) / 100.0f);
                break;
            }
            case 1: network.failNextInitialize(platform::InitializationError::NetworkUnavailable, "soak"); break;
            case 2: network.failNextLoad(platform::LoadError::NoFill, "soak"); break;
            case 3: network.failNextShow(platform::ShowError::Internal, "soak"); break;
            case 4: {
                const int choice = pick(0, 2);
                (void)(choice == 0 ? network.skip() : choice == 1 ? network.click() : network.complete());
                break;
            }
            default: {
                const auto buttons = liveWith(typeid(platform::Button));
                if (buttons.empty()) break;
                engine::SceneObject& button =
                    *buttons[static_cast<std::size_t>(pick(0, static_cast<int>(buttons.size()) - 1))];
                adVariantPressed_ =
                    adVariantPressed_ || button.name() == "restartBtnAds" || button.name() == "menuBtnAds";
                engine_.queueClick(button);
            }
        }
    }

    engine::SceneObject& object(std::string_view name) {
        engine::SceneObject* found = engine_.activeScene()->find(name);
        if (found == nullptr) broken(number_, engine_.frame(), "no object " + std::string(name));
        return *found;
    }

    // The vehicles of a row in the active scene, looked up again after each load.
    const std::vector<engine::SceneObject*>& row(const char* prefix) {
        std::vector<engine::SceneObject*>& found = prefix[0] == 'a' ? row1_ : row2_;
        if (found.empty())
            for (std::size_t k = 1; k <= 40; ++k) found.push_back(&object(prefix + std::to_string(k)));
        return found;
    }

    // The one vehicle of a row that is on, or why there is not exactly one.
    std::size_t theOneOn(const char* prefix) {
        std::size_t on = 0, count = 0;
        const auto& vehicles = row(prefix);
        for (std::size_t k = 0; k < vehicles.size(); ++k)
            if (vehicles[k]->activeSelf()) on = k + 1, ++count;
        if (count != 1) broken(number_, engine_.frame(), std::to_string(count) + " vehicles of " + prefix + " are on");
        return on;
    }

    void frame() {
        const std::int32_t counterBefore = NimboAds::reklamSayisi;
        loaded_ = false;
        // While an ad covers the screen the game is paused: no frame hook runs.
        const bool coveredBefore = engine_.adNetwork().covering();
        engine_.runFrame();
        const bool hooksRan = !coveredBefore && !engine_.adNetwork().covering();
        const bool loaded = loaded_;
        if (loaded) row1_.clear(), row2_.clear();
        ++covered.frames;
        if (engine_.activeScene()->name() == "m") {
            if (hooksRan) {
                ++covered.garageFrames;
                checkGarageRow(row1Flags, "araba");
                checkGarageRow(row2Flags, "caraba");
            }
        } else {
            ++covered.levelFrames;
            checkLevelRow(row1Flags, "araba");
            checkLevelRow(row2Flags, "caraba");
            checkAdCounter(loaded, counterBefore);
        }
        if (loaded) adVariantPressed_ = false;
    }

    void checkGarageRow(const std::array<bool*, 40>& flags, const char* prefix) {
        std::size_t chosen = 0, count = 0;
        for (std::size_t k = 0; k < flags.size(); ++k)
            if (*flags[k]) chosen = k + 1, ++count;
        if (count != 1) broken(number_, engine_.frame(), std::to_string(count) + " flags are true in row " + prefix);
        if (theOneOn(prefix) != chosen)
            broken(number_, engine_.frame(), std::string("the preview is not the choice in ") + prefix);
    }

    void checkLevelRow(const std::array<bool*, 40>& flags, const char* prefix) {
        if (!*flags[theOneOn(prefix) - 1])
            broken(number_, engine_.frame(), std::string("a vehicle not chosen is on in ") + prefix);
    }

    // The level's start hook raises the counter once, which may wait for an ad that
    // covers the screen to end; pressing an ad variant sets it to 0.
    void checkAdCounter(bool loaded, std::int32_t before) {
        if (loaded) startPending_ = true;
        const std::int32_t now = NimboAds::reklamSayisi;
        if (now == before + 1 && startPending_) {
            startPending_ = false;
            ++covered.levelStarts;
        } else if (now != before && !(now == 0 && adVariantPressed_)) {
            broken(number_, engine_.frame(),
                   "the ad counter went from " + std::to_string(before) + " to " + std::to_string(now));
        }
        if (startPending_ || adVariantPressed_) return;
        const bool adPair = object("restartBtnAds").activeSelf() && object("menuBtnAds").activeSelf() &&
                            !object("restartBtn").activeSelf() && !object("menuBtn").activeSelf();
        const bool plainPair = !object("restartBtnAds").activeSelf() && !object("menuBtnAds").activeSelf() &&
                               object("restartBtn").activeSelf() && object("menuBtn").activeSelf();
        if (now == 2 ? !adPair : !plainPair)
            broken(number_, engine_.frame(), "counter " + std::to_string(now) + " with the wrong pair of buttons");
    }

    std::mt19937_64& random_;
    std::uint64_t number_;
    std::vector<engine::SceneObject*> row1_, row2_;
    bool loaded_ = false;
    bool startPending_ = false;
    bool adVariantPressed_ = false;
    engine::Engine engine_;
};

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    std::uint64_t visits = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (option == "--visits")
            visits = std::strtoull(argv[i + 1], nullptr, 10);
        else if (option == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else {
            std::cerr << "usage: soak [--seconds S] [--visits N] [--seed N]\n";
            return 2;
        }
    }
    const engine::ClassRegistry classes = app::allClasses();
    const std::unique_ptr<engine::Content> content = engine::Content::load(GARAGE_CONTENT, classes);
    std::mt19937_64 random(seed);
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };

    // Each visit is a new launch of the game: the process-wide values start over.
    std::array<bool, 40> row1Start{}, row2Start{};
    for (std::size_t k = 0; k < 40; ++k) row1Start[k] = *row1Flags[k], row2Start[k] = *row2Flags[k];
    const std::int32_t counterStart = NimboAds::reklamSayisi;

    std::uint64_t done = 0;
    long halfway = 0;
    while (done < visits && elapsed() < seconds) {
        for (std::size_t k = 0; k < 40; ++k) *row1Flags[k] = row1Start[k], *row2Flags[k] = row2Start[k];
        NimboAds::reklamSayisi = counterStart;
        Visit(*content, classes, random, done).run(static_cast<int>(random() % 40) + 10);
        ++done;
        if (halfway == 0 && elapsed() >= seconds / 2) halfway = residentKilobytes();
    }
    const long end = residentKilobytes();
    std::printf(
        "soak: %llu visits in %.1f s: %llu frames checked (%llu garage, %llu level), %llu level starts, "
        "%llu ads shown, %llu failures logged; resident %ld KB at the middle, %ld KB at the end\n",
        static_cast<unsigned long long>(done), elapsed(), static_cast<unsigned long long>(covered.frames),
        static_cast<unsigned long long>(covered.garageFrames), static_cast<unsigned long long>(covered.levelFrames),
        static_cast<unsigned long long>(covered.levelStarts), static_cast<unsigned long long>(covered.adsShown),
        static_cast<unsigned long long>(covered.failures), halfway, end);
    // Flat: a leak of even a few bytes a frame would show over thousands of visits.
    if (halfway > 0 && end > halfway + 2048) {
        std::cerr << "soak: resident memory grew by " << end - halfway << " KB in the second half\n";
        return 1;
    }
    return 0;
}
