// "0_Inicio": the first scene. It holds initScript, which leaves it at once for
// the splash menu, and the objects that live for the whole run: the music
// player and the root that carries dontdestroy (the persistent controllers of
// the ads, the face material and the analytics join it as they are built).

#include <array>
#include <string>

#include "ads/ConstruirPubli.h"
#include "ads/PubliController.h"
#include "ads/construirControladoresRed.h"
#include "app/AppScenes.h"
#include "common/MusicManager.h"
#include "app/dontdestroy.h"
#include "app/initScript.h"
#include "app/splashScript.h"
#include "consent/ConstruirConsentimiento.h"
#include "consent/QorGDPRPopup.h"
#include "houseads/ConstruirNuestra.h"
#include "houseads/QorNuestraController.h"
#include "platform/audio/AudioClipLoader.h"
#include "platform/engine/Engine.h"
#include "stage/ConstruirPortadorCara.h"

namespace bc {

std::string_view rutaMusica(int n) {
    static constexpr std::array<std::string_view, 9> kRutas = {
        "music/menu.ogg",   "music/baile1.ogg", "music/baile2.ogg",
        "music/baile3.ogg", "music/baile4.ogg", "music/baile5.ogg",
        "music/baile6.ogg", "music/baile7.ogg", "music/baile8.ogg",
    };
    return (n >= 0 && n <= 8) ? kRutas[static_cast<std::size_t>(n)] : std::string_view{};
}

MusicManager& crearReproductorMusica(Engine& engine) {
    GameObject& objeto = engine.createObject("MusicManager");
    MusicManager& musica = objeto.addComponent<MusicManager>();
    AudioClipLoader* cargador = engine.services().find<AudioClipLoader>();
    if (!cargador)
        engine.log().warning("MusicManager: no audio clip loader; the music stays silent");

    // The sources are children: a copy of the player that destroys itself on
    // waking takes them along before they wake, so a copy never sounds.
    auto fuente = [&](std::string nombre, int pista) -> std::weak_ptr<AudioSource> {
        GameObject& o = engine.createObject(std::move(nombre), &objeto);
        AudioSource& s = o.addComponent<AudioSource>();
        if (cargador) s.clip = cargador->load(std::string(rutaMusica(pista)));
        // The menu music loops and starts with the player; each dance track
        // outlasts its recording and is started by its stage.
        s.loop = pista == 0;
        s.playOnAwake = pista == 0;
        s.volume = pista == 0 ? 0.8f : 1.0f;
        return s.handle<AudioSource>();
    };
    musica.splash = fuente("splash", 0);
    musica.b1 = fuente("b1", 1);
    musica.b2 = fuente("b2", 2);
    musica.b3 = fuente("b3", 3);
    musica.b4 = fuente("b4", 4);
    musica.b5 = fuente("b5", 5);
    musica.b6 = fuente("b6", 6);
    musica.b7 = fuente("b7", 7);
    musica.b8 = fuente("b8", 8);
    return musica;
}

void construirInicio(Engine& engine) {
    precargarSplash(engine);  // the splash menu's pictures decode while this scene builds
    // The mediation controller and its network controllers, the house network's
    // in its place of the table.
    construirControladoresRed(engine, construirPubli(engine),
                              &construirNuestra(engine).gameObject());
    construirConsentimiento(engine);  // install analytics and the consent popup
    // ---- house ads: the consent popup's policy links and the splash menu's
    // privacy page open in the house network's view.
    QorGDPRPopup::abrirPagina = [](const std::string& url) {
        if (QorNuestraController::esta) QorNuestraController::esta->mostrarURL(url);
    };
    splashScript::mostrarURL = [](const std::string& url) {
        QorNuestraController* nuestra = QorNuestraController::esta;
        if (nuestra) nuestra->mostrarURL(url);
        return nuestra != nullptr;
    };
    crearReproductorMusica(engine);
    construirPortadorCara(engine);  // the face material, a cartoon face until the user's
    engine.createObject("Persistentes").addComponent<dontdestroy>();
    engine.createObject("initScript").addComponent<initScript>();  // leaves for the splash
}

}  // namespace bc
