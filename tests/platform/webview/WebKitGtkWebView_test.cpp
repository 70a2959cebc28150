// The real web views under Xvfb, driven by the house network's controller on
// the headless host with the sandbox ad server on loopback: a page loads and
// its "ua=" message reaches the controller's log, a closed port and a missing
// page give the load-error line, and a snapshot of the view is a picture.

#include "platform/webview/WebKitGtkWebView.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "ads/PubliController.h"
#include "hosts/headless/HeadlessHost.h"
#include "houseads/ConstruirNuestra.h"
#include "houseads/QorNuestraController.h"
#include "platform/webview/InstallWebViews.h"
#include "platform/webview/WebViewObject.h"
#include "servers/adserver/AdServer.h"

namespace bc {
namespace {

// A loopback port nothing listens on.
int closedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

class WebKitGtkWebViewTest : public ::testing::Test {
  protected:
    HeadlessHost host{
        {.screenWidth = 540, .screenHeight = 960, .render = false, .sandboxAdServer = true}};
    WebKitGtkWebViewFactory* views = nullptr;
    QorNuestraController* nuestra = nullptr;

    void SetUp() override {
        ASSERT_TRUE(host.adServer() && host.adServer()->running());
        views = &installWebViews(
            host.engine(),
            std::make_unique<WebKitGtkWebViewFactory>(WebKitGtkOptions{
                .hostWindow = [] { return HostWindowPlace{0, 0, 540, 960, 540, 960}; }}));
        ASSERT_TRUE(views->ok());
        // Either the pages run in the engine's sandbox or an error said why not.
        EXPECT_TRUE(views->sandboxed() ||
                    host.logContains("WebKitGtkWebView: the engine's sandbox cannot start"));
        RecordProperty("sandboxed", views->sandboxed() ? "yes" : "no");
        host.registerScene("Main", [this](Engine& e) {
            PubliController& publi =
                e.createObject("PubliController").addComponent<PubliController>();
            publi.ordenPorDefectoInters = {"Nuestra", "Nuestra"};
            publi.escenasConBanners = "";
            publi.escenasSinInters = "Main";
            nuestra = &construirNuestra(e);
            publi.controladoresRedes.push_back(nuestra->gameObject().handle());
        });
        host.loadScene("Main");
        ASSERT_TRUE(runUntil([&] { return nuestra->campanyas.has_value(); }));
    }

    // Frames in real time until `done` holds, 30 seconds at most.
    bool runUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end) {
            host.runFrames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    bool logged(const std::string& text) {
        return runUntil([&] { return host.logContains(text); });
    }
};

TEST_F(WebKitGtkWebViewTest, APageLoadsAndItsUserAgentReachesTheControllersLog) {
    nuestra->mostrarInterstitial(0);
    EXPECT_TRUE(logged("aaa QorNuestraController-387: CallOnLoaded[" + host.adServer()->baseUrl() +
                       "publi/campanyas/"));
    EXPECT_TRUE(logged("aaa QorNuestraController-373: CallFromJS[ua=Mozilla/5.0"));
    EXPECT_FALSE(host.logContains("CallOnError"));

    // What the view shows is a picture of the page, not an empty window.
    GameObject* objeto = host.find("WebViewInter");
    ASSERT_TRUE(objeto);
    std::optional<WebViewPicture> picture;
    WebKitGtkWebViewFactory::snapshot(*objeto->getComponent<WebViewObject>()->view(),
                                      [&](WebViewPicture p) { picture = std::move(p); });
    ASSERT_TRUE(runUntil([&] { return picture.has_value(); }));
    ASSERT_GT(picture->width, 100);
    ASSERT_GT(picture->height, 100);
    std::set<std::uint32_t> colours(picture->argb.begin(), picture->argb.end());
    EXPECT_GT(colours.size(), 3u);
    std::size_t coloured = 0;  // the page paints its own background, not white
    for (std::uint32_t p : picture->argb) coloured += (p & 0xffffff) != 0xffffff ? 1 : 0;
    EXPECT_GT(coloured, picture->argb.size() / 2);
}

TEST_F(WebKitGtkWebViewTest, AClosedPortAndAMissingPageGiveTheLoadErrorLineOnly) {
    nuestra->mostrarURL("http://127.0.0.1:" + std::to_string(closedPort()) + "/publi/x.html");
    EXPECT_TRUE(logged("aaa QorNuestraController-379:2 CallOnError["));
    host.runFrames(20);
    EXPECT_FALSE(host.logContains("aaa QorNuestraController-387:"));

    nuestra->mostrarURL(host.adServer()->baseUrl() + "publi/no-existe.html");
    EXPECT_TRUE(logged("aaa QorNuestraController-379:2 CallOnError[HTTP 404]"));
    host.runFrames(20);
    EXPECT_FALSE(host.logContains("aaa QorNuestraController-387:"));
}

TEST_F(WebKitGtkWebViewTest, TheHouseNetworksPolicyPageLoads) {
    nuestra->mostrarURL(nuestra->linkPoliticas);
    EXPECT_TRUE(
        logged("aaa QorNuestraController-387: CallOnLoaded[" + nuestra->linkPoliticas + "]"));
}

}  // namespace
}  // namespace bc
