#pragma once
// The component that carries one web view on a scene object: the view lives
// and dies with its object, and is hidden while the object is inactive.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/webview/WebView.h"

namespace bc {

class WebViewObject : public Component {
  public:
    // Makes the view through the running engine's WebViewFactory.
    WebViewObject();
    explicit WebViewObject(std::unique_ptr<WebView> view);

    // Null once the object has been destroyed.
    WebView* view() { return view_.get(); }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    std::unique_ptr<WebView> view_;
    bool hiddenByDisable_ = false;
};

}  // namespace bc
