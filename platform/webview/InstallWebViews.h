#pragma once
// Installs a web-view factory as the engine's WebViewFactory service, owned by
// the engine's services, and polls it in the frame's input step so that the
// views' callbacks run on the main thread before any update.

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/webview/WebView.h"

namespace bc {

template <class F>
F& installWebViews(Engine& engine, std::unique_ptr<F> factory) {
    F& installed = engine.services().own<WebViewFactory>(std::move(factory));
    engine.addHook(FramePhase::Input, [&installed] { installed.poll(); });
    return installed;
}

}  // namespace bc
