#pragma once
// Polls the engine's WebViewFactory once a frame in the input step, so that
// the views' callbacks run on the main thread before any update. A host whose
// kit holds the factory calls pollWebViews once; installWebViews puts a
// factory in place and polls it (installing again replaces it; one hook polls).

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/webview/WebView.h"

namespace bc {

inline void pollWebViews(Engine& engine) {
    engine.addHook(FramePhase::Input, [&engine] {
        if (WebViewFactory* f = engine.services().find<WebViewFactory>()) f->poll();
    });
}

template <class F>
F& installWebViews(Engine& engine, std::unique_ptr<F> factory) {
    const bool hooked = engine.services().find<WebViewFactory>() != nullptr;
    F& installed = engine.services().own<WebViewFactory>(std::move(factory));
    if (!hooked) pollWebViews(engine);
    return installed;
}

}  // namespace bc
