#pragma once
// The in-app web view: a native page view drawn over the app's window. A view
// is opened with an opaque background, the engine's own user agent and three
// callbacks, always called on the main thread (from the factory's poll()):
//
//   auto view = services().get<WebViewFactory>().create();
//   view->init({.onMessage = ..., .onError = ..., .onLoaded = ...});
//   view->setMargins(0, 120, 0, 0);
//   view->load("https://pages.example/ad.html");
//   view->setVisible(true);
//
// Pages talk to the app through one bridge function, defined in every page
// before its own scripts run:
//
//   AppBridge.call("ua=" + navigator.userAgent);   // reaches onMessage

#include <functional>
#include <memory>
#include <string>

namespace bc {

struct WebViewCallbacks {
    std::function<void(const std::string& message)> onMessage;
    // A page that did not load: the transport's reason, or "HTTP <status>" for
    // a reply of 400 or more. Only the failure is reported, never a load for it.
    std::function<void(const std::string& error)> onError;
    // A page that loaded; its address.
    std::function<void(const std::string& url)> onLoaded;
};

class WebView {
  public:
    virtual ~WebView() = default;

    virtual void init(WebViewCallbacks callbacks) = 0;
    // Screen pixels from the window's edges, absolute. Negative values read 0.
    virtual void setMargins(int left, int top, int right, int bottom) = 0;
    // http, https and file addresses; the outcome arrives through a callback.
    virtual void load(const std::string& url) = 0;
    // Runs `script` in the current page; a script error is logged, nothing else.
    virtual void evaluateJS(const std::string& script) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool visible() const = 0;
};

class WebViewFactory {
  public:
    virtual ~WebViewFactory() = default;

    // A new hidden view, never null.
    virtual std::unique_ptr<WebView> create() = 0;
    // Delivers what the views have to report. Called once a frame on the main
    // thread; never blocks for long.
    virtual void poll() = 0;
};

}  // namespace bc
