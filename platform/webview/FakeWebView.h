#pragma once
// Web views for tests and flows. Nothing is drawn; every call is recorded.
// A load ends at the factory's next poll(): loaded, or failed when its address
// starts with a prefix given to failLoads(). A script of the form
// AppBridge.call('text') or AppBridge.call('text' + navigator.userAgent) posts
// its message at the next poll, as a page would; other scripts are only recorded.
//
//   FakeWebViewFactory views;
//   engine.services().set<WebViewFactory>(&views);
//   engine.addHook(FramePhase::Input, [&] { views.poll(); });

#include <memory>
#include <string>
#include <vector>

#include "platform/webview/WebView.h"

namespace bc {

struct FakeWebViewState {
    WebViewCallbacks callbacks;
    bool initialised = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool visible = false;
    bool destroyed = false;
    std::vector<std::string> loads;    // every address, oldest first
    std::vector<std::string> scripts;  // every script evaluated
    std::string page;                  // the last address that loaded
};

class FakeWebViewFactory final : public WebViewFactory {
  public:
    static constexpr const char* kUserAgent = "Mozilla/5.0 (X11; Linux x86_64) FakeWebView/1.0";

    std::unique_ptr<WebView> create() override;
    void poll() override;

    // Loads of addresses starting with `prefix` fail with `error`.
    void failLoads(std::string prefix, std::string error);
    // A message from the page of view `index` at the next poll.
    void postFromPage(std::size_t index, std::string message);

    // Every view made, oldest first, destroyed ones included.
    const std::vector<std::shared_ptr<FakeWebViewState>>& views() const { return views_; }
    // The views not yet destroyed.
    std::vector<std::shared_ptr<FakeWebViewState>> liveViews() const;

  private:
    friend class FakeWebView;
    struct Pending {
        std::weak_ptr<FakeWebViewState> view;
        enum class Kind { Load, Message } kind;
        std::string text;
    };
    std::vector<std::shared_ptr<FakeWebViewState>> views_;
    std::vector<Pending> pending_;
    std::vector<std::pair<std::string, std::string>> failures_;
};

}  // namespace bc
