/*
 * Shows a test ad with a countdown and a skip button while the ad network covers the game.
 * follow() copies whether an ad is up and how long it has run, and pressing, drawing and the state
 * key all work from that copy, so follow() has to come first in a frame. Presses are tested
 * against the same rectangles that are drawn.
 */
#include "frontend/ad_overlay.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace frontend {

namespace {

const platform::Color kWhite{1, 1, 1, 1};

// Rounds up, so 2.1 seconds left reads as 3. The tiny subtraction keeps a rounding error just
// above a whole number from showing one second too many, and times past the end count as 0.
long wholeSecondsCount(double seconds) {
    return static_cast<long>(std::ceil(std::max(0.0, seconds) - 1e-9));
}

std::string wholeSeconds(double seconds) {
    return std::to_string(wholeSecondsCount(seconds));
}

// The size, up to `size`, at which the text fits in `width`: a language whose words
// run longer gets a smaller line, not one that leaves the ad.
float fittingSize(TextCache& text, std::string_view line, float size, float width) {
    const auto measured = static_cast<float>(text.get(line, size, kWhite).width);
    return measured <= width || measured <= 0 ? size : size * width / measured;
}

}  // namespace

void AdOverlay::follow(engine::Engine& engine) {
    const bool covering = engine.adNetwork().covering();
    // Only the change from uncovered to covered restarts the clock. noticeUntil_ is compared with
    // the time since that start, so a value left from an earlier ad must be cleared.
    if (covering && !covering_) {
        startedAt_ = engine.realTime();
        noticeUntil_ = 0;
    }
    covering_ = covering;
    shown_ = covering ? engine.realTime() - startedAt_ : 0;
}

// Packs what changes the ad's picture into one number, 0 meaning no ad. Bit 0 marks an ad, bit 1
// the hover, bit 2 the notice; the seconds left start at bit 8 and the wait at bit 16, so the
// seconds left must stay below 256. Five seconds left, no wait and a hover give 1 + 1280 + 2 =
// 1283.
std::uint64_t AdOverlay::stateKey() const {
    if (!covering_) return 0;
    const auto left = static_cast<std::uint64_t>(wholeSecondsCount(engine::SimulatedAdNetwork::adLength - shown_));
    const auto wait =
        static_cast<std::uint64_t>(wholeSecondsCount(engine::SimulatedAdNetwork::skippableAfter - shown_));
    return 1 + (left << 8) + (wait << 16) + (std::uint64_t{hoverSkip_} << 1) +
           (std::uint64_t{shown_ < noticeUntil_} << 2);
}

AdOverlay::Press AdOverlay::press(float x, float y) const {
    if (!covering_) return Press::None;
    // Tested before the panel, so a press on the button that comes too early does nothing rather
    // than counting as a click on the ad.
    if (kSkipButton.contains(x, y)) return skippable() ? Press::Skip : Press::None;
    return kPanel.contains(x, y) ? Press::Click : Press::None;
}

void AdOverlay::draw(Canvas& canvas, TextCache& text, const Strings& strings) const {
    if (!covering_) return;
    canvas.fillRect({0, 0, float(kScreenWidth), float(kScreenHeight)}, {0.02f, 0.02f, 0.05f, 0.92f});
    canvas.panel(kPanel, {0.22f, 0.16f, 0.45f, 1});
    // The inset of 3 keeps the band off the rim that Canvas::panel draws, which is at most 3 wide.
    const Rect band{kPanel.x + 3, kPanel.y + 120, kPanel.w - 6, 230};
    canvas.fillRect(band, {0.98f, 0.62f, 0.15f, 1});
    // A test ad advertises nothing: a play badge stands for whatever a real one would show.
    const SDL_FPoint badge{band.x + 210, band.y + 125};
    canvas.fillCircle(badge.x, badge.y, 82, {0.85f, 0.12f, 0.2f, 1});
    const std::array play = {SDL_FPoint{badge.x - 24, badge.y - 40}, SDL_FPoint{badge.x + 42, badge.y},
                             SDL_FPoint{badge.x - 24, badge.y + 40}};
    canvas.fillPolygon(play, {1, 1, 1, 1});

    const float cx = kPanel.x + kPanel.w / 2;
    const float beside = band.w - 420 - 20;  // the width right of the badge, within the band
    const std::string_view title = strings.text("ui.ad.title");
    text.draw(title, band.x + 420, band.y + 40, fittingSize(text, title, 72, beside), kWhite);
    const std::string_view simulated = strings.text("ui.ad.simulated");
    text.draw(simulated, band.x + 424, band.y + 140, fittingSize(text, simulated, 26, beside), {0.2f, 0.1f, 0.3f, 1});
    if (shown_ < noticeUntil_)
        text.drawCentred(strings.text("ui.ad.notice"), cx, kPanel.y + 400, 24, {1, 0.9f, 0.55f, 1});
    else
        text.drawCentred(strings.text("ui.ad.tap"), cx, kPanel.y + 400, 24, {0.85f, 0.85f, 0.95f, 1});
    const double left = engine::SimulatedAdNetwork::adLength - shown_;
    text.draw(strings.filled("ui.ad.left", wholeSeconds(left)), kPanel.x + 28, kPanel.y + 30, 26, kWhite);

    // Until skipping is allowed, the countdown stands where the button will appear, and the button
    // itself is not drawn.
    if (!skippable()) {
        const double wait = engine::SimulatedAdNetwork::skippableAfter - shown_;
        text.drawCentred(strings.filled("ui.ad.skip_in", wholeSeconds(wait)), kSkipButton.x + kSkipButton.w / 2,
                         kSkipButton.y + kSkipButton.h / 2, 24, {0.75f, 0.75f, 0.85f, 1});
        return;
    }
    canvas.panel(kSkipButton,
                 hoverSkip_ ? platform::Color{0.95f, 0.95f, 0.98f, 1} : platform::Color{0.85f, 0.85f, 0.9f, 1});
    text.drawCentred(strings.text("ui.ad.skip"), kSkipButton.x + kSkipButton.w / 2, kSkipButton.y + kSkipButton.h / 2,
                     26, {0.15f, 0.1f, 0.25f, 1});
}

}  // namespace frontend
