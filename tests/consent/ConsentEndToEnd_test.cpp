// The app's start-up scene against the sandbox ad server over loopback, with
// the preference database on disk: the first launch registers the
// installation once, the second sends nothing.

#include <gtest/gtest.h>

#include "app/AppScenes.h"
#include "common/SceneNames.h"
#include "consent/QorAnaliticaController.h"
#include "consent/QorGDPRPopup.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "servers/adserver/AdServer.h"
#include "tests/common/TempDir.h"

namespace bc::test {
namespace {

struct Launch {
    std::size_t registrations = 0;
    std::size_t analyticsRequests = 0;
    bool popupShown = false;
    std::vector<AdServerRequest> registered;
};

Launch launch(const TempDir& dir) {
    HeadlessOptions o;
    o.render = false;
    o.sandboxAdServer = true;
    o.preferenceDatabase = dir.file("prefs.db");
    o.dataFolder = dir.path().string();
    Launch out;
    {
        HeadlessHost host(o);
        EXPECT_TRUE(host.adServer() && host.adServer()->running());
        registerAppScenes(host.engine());
        host.loadScene(escenas::kInicio);
        // Until the configuration has been applied (the popup is then prepared),
        // and a little more for the registration's reply.
        host.runUntil([&] { return host.logContains("aaa QorGDPRPopup-40"); }, 10);
        host.runFor(1.0);
        out.popupShown = host.find("PanelGDPR") != nullptr;
        for (const AdServerRequest& r : host.adServer()->requests())
            out.analyticsRequests += r.path == "/analytic-recieve" ? 1 : 0;
        out.registered = host.adServer()->registrations();
        out.registrations = out.registered.size();
    }
    QorAnaliticaController::reiniciarEstadoDeClase();
    return out;
}

TEST(ConsentEndToEnd, TheFirstLaunchRegistersOnceAndTheSecondSendsNothing) {
    TempDir dir;
    const Launch first = launch(dir);
    EXPECT_EQ(first.analyticsRequests, 1u);
    ASSERT_EQ(first.registrations, 1u);
    const AdServerRequest& r = first.registered[0];
    EXPECT_EQ(r.param("n"), "BailaCaras");
    EXPECT_EQ(r.param("p"), "Android");
    EXPECT_EQ(r.param("c"), "ES");
    EXPECT_EQ(r.param("d"), "9774d56d682e549c");
    EXPECT_EQ(r.param("v"), "1.0");
    EXPECT_TRUE(first.popupShown) << "a Spanish device that has not answered";
    {
        SqlitePreferenceStore stored(dir.file("prefs.db"));
        EXPECT_EQ(stored.getInt("registrada", 0), 1);
    }

    const Launch second = launch(dir);
    EXPECT_EQ(second.analyticsRequests, 0u);
    EXPECT_EQ(second.registrations, 0u);
    EXPECT_TRUE(second.popupShown) << "no answer yet: the popup asks again";
}

}  // namespace
}  // namespace bc::test
