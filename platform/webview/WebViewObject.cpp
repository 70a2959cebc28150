#include "platform/webview/WebViewObject.h"

#include "platform/engine/Engine.h"

namespace bc {

WebViewObject::WebViewObject()
    : view_(Engine::current()->services().get<WebViewFactory>().create()) {}

WebViewObject::WebViewObject(std::unique_ptr<WebView> view) : view_(std::move(view)) {}

void WebViewObject::onEnable() {
    if (hiddenByDisable_ && view_) view_->setVisible(true);
    hiddenByDisable_ = false;
}

// A native view stays on top of the window whatever the scene does, so an
// inactive object must take it off the screen itself.
void WebViewObject::onDisable() {
    if (!view_ || !view_->visible()) return;
    view_->setVisible(false);
    hiddenByDisable_ = true;
}

void WebViewObject::onDestroy() {
    view_.reset();
}

}  // namespace bc
