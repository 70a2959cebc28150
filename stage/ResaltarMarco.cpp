/*
 * The start and a tap share one path, elegir, which turns a frame number into an index and slides
 * the ring to that x.
 */
#include "stage/ResaltarMarco.h"

#include "common/StoredEntries.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "stage/GestorBailarines.h"

namespace bc {

void ResaltarMarco::start() {
    elegir(engine().services().get<PreferenceStore>().getInt(claves::kMarco, 1));
}

void ResaltarMarco::elegir(int n) {
    const int i = GestorBailarines::indiceMarco(n, static_cast<int>(posiciones.size()));
    auto o = anillo.lock();
    // A negative index moves nothing; otherwise only x changes.
    if (!o || i < 0) return;
    if (auto* r = o->getComponent<RectTransform>())
        r->setAnchoredPosition({posiciones[static_cast<std::size_t>(i)], r->anchoredPosition().y});
}

}  // namespace bc
