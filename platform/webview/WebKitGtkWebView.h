#pragma once
// The desktop web views, on WebKitGTK 4.1: each view is an undecorated GTK
// popup window kept over the app's window at its margins. Pages reach the app
// through a script message handler behind AppBridge.call. GLib's main context
// is drained in poll(), a bounded number of iterations a frame, so every
// callback runs on the main thread and a busy page never stalls a frame.
//
// The engine's web-content sandbox is on; where it cannot start (no usable
// bubblewrap), the views run without it and an error says so.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/webview/WebView.h"

namespace bc {

// Where the app's window is on the desktop, and its size in the pixels that
// margins are given in.
struct HostWindowPlace {
    int x = 0, y = 0;                     // top-left corner, desktop coordinates
    int width = 0, height = 0;            // desktop coordinates
    int pixelWidth = 0, pixelHeight = 0;  // the app's screen pixels
};

struct WebKitGtkOptions {
    // Asked at every poll: the views follow the window when it moves.
    std::function<HostWindowPlace()> hostWindow;
    bool sandbox = true;
    int iterationsPerPoll = 200;  // GLib main-context iterations at most per poll
};

// A snapshot of what a view shows: ARGB words, rows from the top.
struct WebViewPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};

class WebKitGtkWebViewFactory final : public WebViewFactory {
  public:
    explicit WebKitGtkWebViewFactory(WebKitGtkOptions options);
    ~WebKitGtkWebViewFactory() override;
    WebKitGtkWebViewFactory(const WebKitGtkWebViewFactory&) = delete;
    WebKitGtkWebViewFactory& operator=(const WebKitGtkWebViewFactory&) = delete;

    // False (logged) when GTK could not open the display: views then only
    // report an error for each load.
    bool ok() const;
    bool sandboxed() const;

    std::unique_ptr<WebView> create() override;
    void poll() override;

    // Asks `view` (made by this factory) for a picture of its visible part;
    // `done` runs from a later poll(), with an empty picture on failure.
    static void snapshot(WebView& view, std::function<void(WebViewPicture)> done);

    struct Impl;

  private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace bc
