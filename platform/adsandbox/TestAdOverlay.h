#pragma once
// Where a sandbox network shows its test ads, over everything the app draws:
// banners along the bottom edge, a full-screen ad with its countdown and a
// close button in the top-right corner, each labelled with the network and
// "Test ad". A tap on the close button (or the script's close time) closes
// the full-screen ad. With `takesTaps`, a full-screen ad takes every tap
// while it is up, as the SDK's own screen would, and the app's buttons below
// get none; without, taps reach the app's UI below as well (the sandbox then
// stands in for a view the app cannot see into, not for the app's input).
// Banners leave the pointer to the app.

#include <memory>
#include <string>
#include <vector>

#include "platform/adsandbox/AdBehaviour.h"
#include "platform/engine/Component.h"
#include "platform/input/PointerCover.h"
#include "platform/render/Rect.h"
#include "platform/render/ScreenLayer.h"

namespace bc {

class SandboxAd;

class TestAdOverlay : public Component, public ScreenLayer, public PointerCover {
  public:
    std::string network;
    bool takesTaps = false;

    void showBanner(std::shared_ptr<SandboxAd> ad);
    // `owner` lives until the ad's close has been reported.
    void showFullScreen(std::shared_ptr<SandboxAd> ad, std::shared_ptr<void> owner,
                        double countdown, double closeAfter);
    void remove(const SandboxAd& ad);
    // Forgets every ad (its sandbox is going away).
    void detach();

    // What is on screen now (banners that have loaded, the full-screen ad).
    int bannersShown() const;
    std::shared_ptr<SandboxAd> fullScreen() const { return full_.ad; }
    // Seconds left on the full-screen ad's countdown (0 when none).
    double countdownLeft() const;
    // The close button in screen pixels (origin bottom-left).
    Rect closeButton() const;
    // Closes the full-screen ad as the user's tap on its close button would.
    void tapClose();
    // Full-screen ads of `kind` closed so far.
    int closedCount(AdKind kind) const;

    void update() override;

    bool coversPointer(Vector2) const override { return takesTaps && full_.ad != nullptr; }

    Camera* layerCamera() const override { return nullptr; }
    int layerOrder() const override { return 1'000'000; }
    void drawLayer(Painter& painter) override;

  private:
    struct Full {
        std::shared_ptr<SandboxAd> ad;
        std::shared_ptr<void> owner;
        double openedAt = 0, countdown = 0, closeAfter = -1;
        bool rewardReported = false;
    };
    double now() const;
    void close(bool byTap);

    std::vector<std::weak_ptr<SandboxAd>> banners_;
    Full full_;
    int closedInterstitials_ = 0, closedRewarded_ = 0;
};

}  // namespace bc
