/*
 * Keeps the ads that a sandbox network has on screen, times the full-screen one and paints them
 * over the app. Ads come in through showBanner and showFullScreen; update() then compares the time
 * since opening with the countdown and the close time, and reports to the SandboxAd. Banners are
 * held weakly and drawn only while loaded, whereas full_ shares ownership of its ad and of the SDK
 * object around it. Code that takes an ad out of full_ first moves it into a local, so anything
 * its release sets off finds the overlay already clear.
 */
#include "platform/adsandbox/TestAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/adsandbox/SandboxAd.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Painter.h"
#include "platform/render/Screen.h"

namespace bc {

namespace {

// Corners run bottom-left, top-left, top-right, bottom-right, with y growing upwards from the
// bottom edge.
ScreenQuad quad(float x, float y, float w, float h) {
    return {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
}

void box(Painter& p, float x, float y, float w, float h, Color c, float radius = 0) {
    QuadStyle s;
    s.color = c;
    s.cornerRadius = radius;
    s.localSize = {w, h};
    p.fillQuad(quad(x, y, w, h), s);
}

void label(Painter& p, std::string_view text, float x, float y, float w, float h, float size,
           Color c, FontStyle style = FontStyle::Normal) {
    TextStyle t;
    t.font = "DejaVu Sans";
    t.fontSize = size;
    t.fontStyle = style;
    t.color = c;
    t.alignment = TextAnchor::MiddleCenter;
    p.drawText(text, t, quad(x, y, w, h), {w, h});
}

std::string_view kindLabel(AdKind k) {
    return k == AdKind::Banner         ? "Banner"
           : k == AdKind::Interstitial ? "Interstitial"
                                       : "Rewarded video";
}

}  // namespace

double TestAdOverlay::now() const {
    return engine().time().unscaledTimeExact();
}

void TestAdOverlay::showBanner(std::shared_ptr<SandboxAd> ad) {
    // Dropping the same ad first keeps a second show from listing it twice, and puts it last, so
    // it is drawn over the others. Expired entries go in the same pass.
    std::erase_if(banners_, [&](const auto& w) { return w.expired() || w.lock() == ad; });
    banners_.push_back(ad);
}

void TestAdOverlay::showFullScreen(std::shared_ptr<SandboxAd> ad, std::shared_ptr<void> owner,
                                   double countdown, double closeAfter) {
    // A new full-screen ad replaces one still up, which closes unfinished.
    if (full_.ad) close(false);
    // The clock starts here: countdown and closeAfter both count seconds from openedAt.
    full_ = Full{std::move(ad), std::move(owner), now(), countdown, closeAfter, false};
}

void TestAdOverlay::remove(const SandboxAd& ad) {
    std::erase_if(banners_, [&](const auto& w) {
        auto a = w.lock();
        return !a || a.get() == &ad;
    });
    if (full_.ad.get() == &ad) {
        // Let go of the owner only once full_ is clear: its destructor may come back here.
        Full gone = std::move(full_);
        // Moving from full_ empties its pointers but leaves its times and flag as they were; a
        // fresh Full resets those too.
        full_ = Full{};
    }
}

void TestAdOverlay::detach() {
    banners_.clear();
    // The ad and its owner are released at the end of the function, when full_ is already empty.
    // No close is counted or reported on this path.
    Full gone = std::move(full_);
    full_ = Full{};
}

int TestAdOverlay::bannersShown() const {
    int n = 0;
    for (const auto& w : banners_) {
        // A listed banner may still be loading, so being in the list does not mean it is visible.
        if (auto a = w.lock(); a && !a->destroyed() && a->isLoaded()) ++n;
    }
    return n;
}

double TestAdOverlay::countdownLeft() const {
    if (!full_.ad) return 0;
    // With a countdown of 5 opened at 12.0, the time 14.5 gives 2.5; at 20.0 the difference is -3
    // and is held at 0.
    return std::max(0.0, full_.countdown - (now() - full_.openedAt));
}

Rect TestAdOverlay::closeButton() const {
    const Screen* screen = engine().services().find<Screen>();
    const float w = screen ? static_cast<float>(screen->width()) : 540.0f;
    const float h = screen ? static_cast<float>(screen->height()) : 960.0f;
    // A tenth of the shorter side, but at least 48 pixels, with a margin of a quarter of that. On
    // 540 x 960 the side is 54, and the button's lower left corner is at 472.5, 892.5.
    const float side = std::max(48.0f, std::min(w, h) * 0.1f);
    return Rect{w - side - side * 0.25f, h - side - side * 0.25f, side, side};
}

void TestAdOverlay::close(bool completed) {
    // Cleared before the ad is told, so a second close finds nothing to count. The owner travels
    // on with the report instead of being released here.
    Full closing = std::move(full_);
    full_ = Full{};
    if (!closing.ad) return;
    ++(closing.ad->kind() == AdKind::Rewarded ? closedRewarded_ : closedInterstitials_);
    closing.ad->closeByUser(completed, std::move(closing.owner));
}

int TestAdOverlay::closedCount(AdKind kind) const {
    return kind == AdKind::Rewarded       ? closedRewarded_
           : kind == AdKind::Interstitial ? closedInterstitials_
                                          : 0;
}

void TestAdOverlay::tapClose() {
    close(countdownLeft() <= 0);
}

void TestAdOverlay::update() {
    // A reference of its own keeps the ad alive through the calls below, which may empty full_.
    std::shared_ptr<SandboxAd> ad = full_.ad;
    // An ad destroyed while up is taken down without counting or reporting a close.
    if (!ad || ad->destroyed()) {
        Full gone = std::move(full_);
        full_ = Full{};
        return;
    }
    const double shown = now() - full_.openedAt;
    // Must come before the close check: with countdown and closeAfter both 5, the first frame at
    // or past 5 seconds reports the countdown's end and then closes the ad as completed. The flag
    // keeps the report to one for each showing.
    if (!full_.rewardReported && shown >= full_.countdown) {
        full_.rewardReported = true;
        ad->countdownEnded();
    }
    // A negative closeAfter leaves closing to the user. One shorter than the countdown closes the
    // ad unfinished: 2 against 5 leaves 3 seconds, so completed is false.
    if (full_.closeAfter >= 0 && shown >= full_.closeAfter) {
        tapClose();
        return;
    }
    if (const Input* input = engine().services().find<Input>()) {
        const PointerState& p = input->pointer();
        const Rect r = closeButton();
        // The button answers during the countdown too; such a tap closes the ad as not completed.
        if (p.pressedThisFrame && p.position.x >= r.x && p.position.x <= r.x + r.width &&
            p.position.y >= r.y && p.position.y <= r.y + r.height) {
            tapClose();
        }
    }
}

void TestAdOverlay::drawLayer(Painter& painter) {
    const Screen* screen = engine().services().find<Screen>();
    if (!screen) return;
    const float w = static_cast<float>(screen->width());
    const float h = static_cast<float>(screen->height());
    const Color accent{0.10f, 0.45f, 0.85f, 1};

    // Banners: a 320x50 test banner scaled to the screen's width, on the bottom edge.
    for (const auto& weak : banners_) {
        std::shared_ptr<SandboxAd> ad = weak.lock();
        if (!ad || ad->destroyed() || !ad->isLoaded()) continue;
        // Keeps the 320 to 50 proportion in whole pixels: a 540 pixel wide screen gives 84.375,
        // rounded to 84.
        const float bh = std::round(w * 50.0f / 320.0f);
        box(painter, 0, 0, w, bh, Color{0.97f, 0.97f, 0.90f, 1});
        box(painter, 0, bh - 3, w, 3, accent);
        box(painter, 6, bh * 0.2f, bh * 1.3f, bh * 0.6f, Color{0.95f, 0.75f, 0.1f, 1}, 4);
        label(painter, "Test ad", 6, bh * 0.2f, bh * 1.3f, bh * 0.6f, bh * 0.2f, Color::black(),
              FontStyle::Bold);
        label(painter, network + " · Banner", bh * 1.5f, 0, w - bh * 1.6f, bh, bh * 0.28f,
              Color{0.1f, 0.1f, 0.2f, 1});
    }

    std::shared_ptr<SandboxAd> ad = full_.ad;
    if (!ad || ad->destroyed()) return;
    box(painter, 0, 0, w, h, Color{0.05f, 0.07f, 0.12f, 0.96f});
    // Margins and text sizes follow the shorter side, so they keep their size when the screen
    // turns; 540 x 960 gives a unit of 27.
    const float u = std::min(w, h) / 20.0f;
    box(painter, u, h * 0.3f, w - 2 * u, h * 0.4f, Color{0.98f, 0.98f, 1.0f, 1}, u * 0.6f);
    box(painter, u, h * 0.62f, w - 2 * u, h * 0.08f, accent, u * 0.6f);
    label(painter, network, u, h * 0.62f, w - 2 * u, h * 0.08f, u * 1.1f, Color::white(),
          FontStyle::Bold);
    label(painter, "Test ad", u, h * 0.5f, w - 2 * u, h * 0.1f, u * 2.0f,
          Color{0.1f, 0.1f, 0.2f, 1}, FontStyle::Bold);
    label(painter, kindLabel(ad->kind()), u, h * 0.42f, w - 2 * u, h * 0.07f, u * 1.1f,
          Color{0.3f, 0.3f, 0.4f, 1});
    const double left = countdownLeft();
    std::string counter;
    if (left > 0) {
        // Rounded up, so 0.2 seconds left still reads 1 s and the text never shows 0 s.
        counter = (ad->kind() == AdKind::Rewarded ? "Reward in " : "Closes in ") +
                  std::to_string(static_cast<int>(std::ceil(left))) + " s";
    } else {
        counter = ad->kind() == AdKind::Rewarded ? "Reward earned" : "You can close the ad";
    }
    label(painter, counter, u, h * 0.32f, w - 2 * u, h * 0.08f, u * 0.9f, accent);

    const Rect r = closeButton();
    // Fainter until the countdown ends, although a tap already works. A radius of half the width
    // makes the button round.
    box(painter, r.x, r.y, r.width, r.height, Color{1, 1, 1, left > 0 ? 0.55f : 0.95f},
        r.width / 2);
    label(painter, "X", r.x, r.y, r.width, r.height, r.width * 0.5f, Color::black(),
          FontStyle::Bold);
}

}  // namespace bc
