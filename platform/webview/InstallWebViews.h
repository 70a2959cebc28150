#pragma once
// Installs a web-view factory as the engine's WebViewFactory service, owned by
// the engine's services, and polls whichever factory is installed in the
// frame's input step, so that the views' callbacks run on the main thread
// before any update. Installing again replaces the factory; one hook polls it.

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/webview/WebView.h"

namespace bc {

template <class F>
F& installWebViews(Engine& engine, std::unique_ptr<F> factory) {
    const bool hooked = engine.services().find<WebViewFactory>() != nullptr;
    F& installed = engine.services().own<WebViewFactory>(std::move(factory));
    if (!hooked) {
        engine.addHook(FramePhase::Input, [&engine] {
            if (WebViewFactory* f = engine.services().find<WebViewFactory>()) f->poll();
        });
    }
    return installed;
}

}  // namespace bc
