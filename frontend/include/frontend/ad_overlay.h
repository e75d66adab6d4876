#pragma once

#include "engine/ad_network.h"
#include "engine/engine.h"
#include "frontend/canvas.h"
#include "frontend/scene_view.h"
#include "frontend/strings.h"
#include "frontend/text_cache.h"

namespace frontend {

// The simulated interstitial as a player sees it: it covers the whole screen while
// the network says an ad is on screen, counts down, and offers a skip button once
// the ad may be skipped. Its clock is the engine's real time, which the network
// itself counts in, so the countdown agrees with when the ad really ends.
class AdOverlay {
public:
    static constexpr Rect kPanel{190, 100, 900, 520};
    // Large enough for a thumb on a phone (44 CSS px on a 390 px tall screen).
    static constexpr Rect kSkipButton{kPanel.x + kPanel.w - 200, kPanel.y + 16, 184, 84};

    // Once a frame, after the engine ran it.
    void follow(engine::Engine& engine);
    bool covering() const { return covering_; }
    bool skippable() const { return shown_ >= engine::SimulatedAdNetwork::skippableAfter; }

    enum class Press { None, Skip, Click };
    // What a press while the ad covers the screen does: the skip button skips once it
    // shows, and before that its place does nothing (a thumb waiting to skip must not
    // open the advertiser's page); anywhere else on the panel the ad is clicked, as a
    // tap on a phone's ad would.
    Press press(float x, float y) const;
    void hover(float x, float y) { hoverSkip_ = kSkipButton.contains(x, y); }
    // The network took a click on the ad: the player is told what a real build would do.
    void clicked() { noticeUntil_ = shown_ + kNoticeSeconds; }

    static constexpr double kNoticeSeconds = 2.5;

    void draw(Canvas& canvas, TextCache& text, const Strings& strings) const;
    // Differs whenever what draw() shows differs (the countdown, in whole seconds).
    std::uint64_t stateKey() const;

private:
    bool covering_ = false;
    double startedAt_ = 0;
    double shown_ = 0;
    bool hoverSkip_ = false;
    double noticeUntil_ = 0;  // in seconds of this showing
};

}  // namespace frontend
