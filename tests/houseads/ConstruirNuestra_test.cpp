// The house network's part of a scene: the children the controller finds by
// index, and the close buttons bound to its close actions.

#include "houseads/ConstruirNuestra.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/houseads/HouseAdsWorld.h"

namespace bc {
namespace {

TEST(ConstruirNuestra, BuildsTheContainersTheControllerExpectsAndBindsTheCloseButtons) {
    test::HouseAdsWorld w;
    w.startUp();
    GameObject& raiz = w.nuestra->gameObject();
    ASSERT_EQ(raiz.transform().childCount(), 3u);
    EXPECT_FALSE(w.child(0).activeSelf());
    EXPECT_TRUE(w.child(1).activeSelf());
    EXPECT_FALSE(w.child(2).activeSelf());
    GameObject& cerrarInter = w.child(0).transform().child(1).gameObject();
    GameObject& cerrarPremio = w.child(2).transform().child(1).gameObject();
    EXPECT_EQ(cerrarInter.name(), "BotonCerrarInterstitial");
    EXPECT_EQ(cerrarPremio.name(), "BotonCerrarIncentivado");
    // The first text of the rewarded button's hierarchy is the countdown's.
    EXPECT_EQ(cerrarPremio.getComponentInChildren<Text>(true)->gameObject().name(),
              "ContadorTexto");

    w.nuestra->mostrarInterstitial(0);
    w.takeEvents();
    cerrarInter.getComponent<Button>()->press();
    EXPECT_EQ(w.takeEvents(), (std::vector<std::string>{"cerrado Nuestra"}));

    w.nuestra->mostrarIncentivado(0);
    w.nuestra->incentivadoBloqueadoHasta = 0;
    cerrarPremio.getComponent<Button>()->press();
    EXPECT_EQ(w.takeEvents(), (std::vector<std::string>{"recompensa Nuestra"}));
}

}  // namespace
}  // namespace bc
