// The fake web views: loads end at the next poll, the bridge scripts a page
// would run post their message, and a destroyed view calls nothing back.

#include "platform/webview/FakeWebView.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/webview/InstallWebViews.h"
#include "platform/webview/WebViewObject.h"

namespace bc {
namespace {

// Writes each callback down as a line that starts with its kind, so one comparison checks both
// content and order. The callbacks capture this, so the Registro must stay in place for as long as
// a view may call them.
struct Registro {
    std::vector<std::string> lineas;
    WebViewCallbacks callbacks() {
        return {.onMessage = [this](const std::string& m) { lineas.push_back("mensaje " + m); },
                .onError = [this](const std::string& e) { lineas.push_back("error " + e); },
                .onLoaded = [this](const std::string& u) { lineas.push_back("cargada " + u); }};
    }
};

TEST(FakeWebView, LoadsEndAtTheNextPollLoadedOrFailed) {
    FakeWebViewFactory views;
    // The address is matched as a prefix: it also makes the load of b.html below it fail.
    views.failLoads("http://127.0.0.1:9/", "Could not connect");
    Registro r;
    auto view = views.create();
    view->init(r.callbacks());
    view->load("https://p.test/a.html");
    view->load("http://127.0.0.1:9/b.html");
    EXPECT_TRUE(r.lineas.empty());
    views.poll();
    EXPECT_EQ(r.lineas, (std::vector<std::string>{"cargada https://p.test/a.html",
                                                  "error Could not connect"}));
    // The failed load came second and must not replace the page that did load.
    EXPECT_EQ(views.views()[0]->page, "https://p.test/a.html");
}

TEST(FakeWebView, BridgeScriptsPostTheirMessageAndOthersAreOnlyRecorded) {
    FakeWebViewFactory views;
    Registro r;
    auto view = views.create();
    view->init(r.callbacks());
    // The first two scripts are forms the fake can work out: a literal joined to
    // navigator.userAgent, and a lone literal in either kind of quotes. The third makes no bridge
    // call and the fourth needs a variable the fake does not know, so neither posts a message.
    for (const char* script :
         {"AppBridge.call('ua=' + navigator.userAgent);", "AppBridge.call(\"hola\")",
          "document.title = 'x';", "AppBridge.call('a' + otra)"}) {
        view->evaluateJS(script);
    }
    views.postFromPage(0, "click=banner");
    views.poll();
    EXPECT_EQ(r.lineas,
              (std::vector<std::string>{std::string("mensaje ua=") + FakeWebViewFactory::kUserAgent,
                                        "mensaje hola", "mensaje click=banner"}));
    // Recording does not depend on whether the script was understood.
    EXPECT_EQ(views.views()[0]->scripts.size(), 4u);
}

TEST(FakeWebView, ADestroyedViewCallsNothingBackAndMarginsAreNeverNegative) {
    FakeWebViewFactory views;
    Registro r;
    auto view = views.create();
    view->init(r.callbacks());
    view->setMargins(-5, 120, 0, -1);
    EXPECT_EQ(views.views()[0]->left, 0);
    EXPECT_EQ(views.views()[0]->top, 120);
    view->load("https://p.test/a.html");
    // Destroyed while its load is still pending, so the next poll has something it must drop. The
    // factory keeps its record of the view, which is why views()[0] can still be read.
    view.reset();
    views.poll();
    EXPECT_TRUE(r.lineas.empty());
    EXPECT_TRUE(views.views()[0]->destroyed);
    EXPECT_TRUE(views.liveViews().empty());
}

TEST(WebViewObject, ItsViewHidesWithItsObjectAndGoesWithIt) {
    Engine engine;
    // The engine takes over the factory; the reference returned lets the test look at the views it
    // makes.
    FakeWebViewFactory& views = installWebViews(engine, std::make_unique<FakeWebViewFactory>());
    GameObject& o = engine.createObject("vista");
    WebViewObject& w = o.addComponent<WebViewObject>();
    w.view()->setVisible(true);
    o.setActive(false);
    EXPECT_FALSE(views.views()[0]->visible);
    o.setActive(true);
    EXPECT_TRUE(views.views()[0]->visible);

    // A view hidden on purpose stays hidden when its object comes back.
    w.view()->setVisible(false);
    // The object going off and on must bring back the visibility last asked for, here false, and
    // not simply show the view.
    o.setActive(false);
    o.setActive(true);
    EXPECT_FALSE(views.views()[0]->visible);

    // The engine polls the factory each frame.
    w.view()->load("https://p.test/");
    // No call to poll here: the frame itself has to finish the load.
    engine.runFrame();
    EXPECT_EQ(views.views()[0]->page, "https://p.test/");

    engine.destroy(o);
    // A frame runs before the check so that the destruction of the object has been carried out.
    engine.runFrame();
    EXPECT_TRUE(views.views()[0]->destroyed);
}

}  // namespace
}  // namespace bc
