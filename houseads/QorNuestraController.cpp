/*
 * Runs the house network from catalogue to closed ad. inicializar starts the catalogue request,
 * and rotar later walks the parsed campaigns to choose a resource for each ad. The chosen page, or
 * a default one, gets its tracking query and is loaded into a new web view. update handles the
 * back key and the rewarded countdown, while the close actions destroy the views and report to the
 * mediation. Views, buttons and the mediation are held as weak references, so code locks them
 * before use and skips what is gone.
 */
#include "houseads/QorNuestraController.h"

#include <array>
#include <cmath>

#include "ads/PubliController.h"
#include "consent/QorAnaliticaController.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/Engine.h"
#include "platform/files/FileSystem.h"
#include "platform/http/HttpClient.h"
#include "platform/http/UrlQuery.h"
#include "platform/input/Input.h"
#include "platform/json/JsonNode.h"
#include "platform/render/Screen.h"
#include "platform/settings/Settings.h"
#include "platform/system/UrlOpener.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/webview/WebViewObject.h"

namespace bc {

// start sets it and onDestroy clears it, so it is null before the first start and after the
// current controller has gone.
QorNuestraController* QorNuestraController::esta = nullptr;
bool QorNuestraController::inicializado = false;

namespace {

constexpr const char* kRed = "Nuestra";
// A catalogue is a few kilobytes; a larger reply is no catalogue of ours.
constexpr std::size_t kLimiteCatalogo = std::size_t{1} << 20;
// Sends the browser's user agent back through the page-to-app bridge.
constexpr const char* kScriptUserAgent = "AppBridge.call('ua=' + navigator.userAgent);";
// Seconds a rewarded view stays locked, counted from the moment it is opened, not from the end of
// the page's loading.
constexpr int kSegundosBloqueo = 15;

// The service is looked up anew on each call and the result may be null, for one when no engine is
// current, so callers test it before use.
template <class T>
T* servicio() {
    Engine* engine = Engine::current();
    return engine ? engine->services().find<T>() : nullptr;
}

// The screen in pixels: the screen service, else the device's figures.
void pantalla(int& w, int& h) {
    // Both figures stay 0 when neither service exists; margins and button sizes computed from them
    // are then 0 too.
    w = h = 0;
    if (const Screen* s = servicio<Screen>()) {
        w = s->width();
        h = s->height();
    } else if (const DeviceInfo* d = servicio<DeviceInfo>()) {
        w = d->screenWidth();
        h = d->screenHeight();
    }
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would match at every position and
// the loop would not end.
std::string reemplazar(std::string texto, std::string_view de, std::string_view a) {
    for (std::size_t at = 0; (at = texto.find(de, at)) != std::string::npos; at += a.size()) {
        texto.replace(at, de.size(), a);
    }
    return texto;
}

// An empty base stays empty instead of becoming "/", so a missing setting gives a relative address
// and not one at the root.
std::string conSlash(std::string base) {
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

// "&key=value" with the value percent-encoded; the key as it is.
void par(std::string& out, std::string_view key, std::string_view value) {
    // Each parameter starts with '&', the first one too: urlCampanyas turns that first '&' into
    // '?', while direccionPagina relies on it to follow its events flag.
    out += '&';
    out += key;
    out += '=';
    out += percentEncode(value);
}

// The house-ad page server's page of a kind when no campaign serves it,
// tracked under its own resource and campaign ids.
QorNuestraController::Rotacion paginaPorDefecto(const char* pagina, const char* idRecurso,
                                                const char* idCampanya) {
    // resultado keeps its default, Fallo, because callers use the page without testing it again.
    // With no base address the result starts with "publi/", which cargar refuses for its
    // separator.
    QorNuestraController::Rotacion r;
    const Settings* settings = servicio<Settings>();
    r.recurso = QorRecurso(
        idRecurso,
        conSlash(settings ? settings->houseAdPagesBaseUrl : "") + "publi/htmls/" + pagina, "",
        "Android");
    r.idCampanya = idCampanya;
    // No advertised app stands behind a default page, so the tracking query carries
    // app_destino=-1.
    r.idAppCampanya = -1;
    return r;
}

// Log prefixes for one kind of view: page message, error and finished load. They point to string
// literals, so copies of the struct stay valid inside the view callbacks.
struct Textos {
    const char* mensaje;
    const char* error;
    const char* cargado;
};

}  // namespace

// ---- lifecycle ---------------------------------------------------------------

void QorNuestraController::awake() {
    red = kRed;
    nombrePublico = "Zenkaro";
    const Settings* settings = servicio<Settings>();
    linkPoliticas = conSlash(settings ? settings->houseAdsPolicyBaseUrl : std::string()) +
                    "publi/politica/privacidad.html";
}

void QorNuestraController::start() {
    // Only the first controller is kept across scene loads. A later one still becomes esta below,
    // but goes with its own scene.
    if (!inicializado) {
        engine().dontDestroyOnLoad(gameObject());
        inicializado = true;
    }
    GameObject* completa = hijo(0);
    GameObject* premio = hijo(2);
    auto hijoDe = [](GameObject* o, std::size_t i) -> GameObject* {
        return o && o->transform().childCount() > i ? &o->transform().child(i).gameObject()
                                                    : nullptr;
    };
    if (GameObject* b = hijoDe(completa, 1)) botonCerrarInterstitial = b->handle();
    if (GameObject* b = hijoDe(premio, 1)) {
        botonCerrarIncentivado = b->handle();
        if (GameObject* c = hijoDe(b, 1)) contador = c->handle();
        if (Text* t = b->getComponentInChildren<Text>(true)) {
            contadorIncentivadoTexto = t->handle<Text>();
            t->text = "22";  // the countdown shows the seconds from its first frame on
        }
    }
    // Missing pieces are logged and nothing more; the methods that use these handles lock them
    // first and skip an expired one.
    if (botonCerrarInterstitial.expired() || botonCerrarIncentivado.expired() ||
        contadorIncentivadoTexto.expired()) {
        logError("aaa QorNuestraController-90: faltan los botones de cerrar o el contador");
    }
    ajustarBotonCerrar();
    esta = this;
}

void QorNuestraController::onDestroy() {
    // Only the controller that esta names clears the shared state. When an older one is destroyed
    // after a newer one has started, esta keeps pointing to the newer.
    if (esta == this) {
        esta = nullptr;
        inicializado = false;
    }
}

void QorNuestraController::update() {
    // The key acts on both containers. It is handled before the countdown below, so a press in the
    // very frame that ends the lock still leaves the rewarded view open.
    if (const Input* input = servicio<Input>(); input && input->getKeyDown(Key::Escape)) {
        clickCerrarInter();
        clickCerrarIncentivado();
    }
    // Opened at clock 100, the lock ends at 115. The text shows 15 at 100 and 0 at 115, and the
    // view is still locked then; the first frame that reads 116 gets -1, sets the field to 0 and
    // hides the countdown.
    if (incentivadoBloqueadoHasta >= 1) {
        const std::int64_t restante = incentivadoBloqueadoHasta - PubliController::Time_now();
        logInfo("aaa: descontando=> " + std::to_string(restante));
        if (auto t = contadorIncentivadoTexto.lock()) t->text = std::to_string(restante);
        if (restante < 0) {
            incentivadoBloqueadoHasta = 0;
            if (auto c = contador.lock()) c->setActive(false);
            logInfo("aaa: TIEMPO!!!! ");
        }
    }
}

// ---- the network contract -----------------------------------------------------------

void QorNuestraController::inicializar(PubliController& mediacion) {
    // The mediation is stored before the request starts because urlCampanyas reads the categories
    // from it.
    iac = mediacion.handle<PubliController>();
    startRoutine(solicitarCampanyas());
}

bool QorNuestraController::isIncentivadoListo(int) {
    // Ready even without a catalogue: mostrarIncentivado then shows the default page, and when no
    // campaign has the kind it hands the request to the next network.
    return true;
}

void QorNuestraController::cargarIncentivado() {
    // Nothing is loaded ahead of time, so the ad is reported as loaded at once; the page itself is
    // fetched when it is shown.
    if (auto m = iac.lock()) m->IncentivadoCargado(kRed);
}

void QorNuestraController::mostrarBanner(int indice) {
    Rotacion elegido = rotar("Banner");
    // Unlike the other two kinds, a banner is not passed to the next network: both NadaEncontrado
    // and Fallo end in the default page.
    if (elegido.resultado != Rotacion::Resultado::Encontrado) {
        elegido = paginaPorDefecto("defaultBannerAndroid.html", "bannerDefecto", "defecto");
        elegido.recurso.tipo = "Banner";
    }
    const std::string url = direccionPagina(
        elegido.recurso.url,
        parametrosSeguimiento(elegido, PubliController::ubicacionesBanners, indice));

    // The old view is not reused: its object is switched off and goes with its scene.
    if (auto viejo = webViewBanner.lock()) viejo->setActive(false);
    // The view has no parent, so it belongs to the scene and not to this persistent object.
    webViewBanner = crearVista(Vista::Banner, nullptr);
    int w = 0, h = 0;
    pantalla(w, h);
    if (WebView* v = vista(webViewBanner)) {
        // The second margin pushes the view down to the lowest 7 percent of the screen: for a
        // height of 1920 it is 1785 pixels, which leaves 135 for the banner.
        v->setMargins(0, static_cast<int>(static_cast<float>(h) * 0.93f), 0, 0);
    }
    cargar(webViewBanner, url);
    if (WebView* v = vista(webViewBanner)) v->setVisible(true);
}

void QorNuestraController::ocultarBanner() {
    // The view is hidden but not destroyed, and webViewBanner still names it; the next
    // mostrarBanner replaces it with a new one.
    if (WebView* v = vista(webViewBanner)) v->setVisible(false);
    mostrarHijo(1, false);
}

void QorNuestraController::mostrarInterstitial(int indice) {
    Rotacion elegido = rotar("Interstitial");
    // With nothing of the kind in the catalogue the next network of the
    // waterfall gets the request, and no opening is reported for it.
    if (elegido.resultado == Rotacion::Resultado::NadaEncontrado) {
        logInfo("aaa QorNuestraController-330: ninguna campaña tiene interstitial; siguiente red");
        PubliController::cargarSiguienteInter(indice);
        return;
    }
    if (auto m = iac.lock()) {
        // An exception from the mediation's handler is swallowed here so that the interstitial
        // still opens.
        try {
            m->InterstitialOpened(kRed);
        } catch (...) {
        }
    }
    // Fallo means that there is no catalogue or that the rotation stands on an empty slot. It gets
    // the default page, whereas NadaEncontrado has already left above.
    if (elegido.resultado == Rotacion::Resultado::Fallo) {
        elegido =
            paginaPorDefecto("defaultInterAndroid.html", "interPorDefecto", "CampanyaPorDefecto");
    }
    const std::string url =
        direccionPagina(elegido.recurso.url,
                        parametrosSeguimiento(elegido, PubliController::ubicacionesInters, indice));
    // Whatever full-screen view is still open, a mostrarURL page included, is closed first.
    // Overwriting webViewInter without this would leave the old view alive with no way to close
    // it.
    clickCerrarInter();
    webViewInter = abrirVista(Vista::PantallaCompleta, url);
    mostrarHijo(0, true);
}

void QorNuestraController::mostrarIncentivado(int indice) {
    // One rewarded view at a time: a second one would open untracked and unclosable.
    if (!webViewIncentivado.expired()) {
        logWarning(
            "aaa QorNuestraController-400: ya hay un incentivado abierto; se ignora la "
            "petición " +
            std::to_string(indice));
        return;
    }
    Rotacion elegido = rotar("Incentivado");
    if (elegido.resultado == Rotacion::Resultado::NadaEncontrado) {
        logInfo("aaa QorNuestraController-405: ninguna campaña tiene incentivado; siguiente red");
        PubliController::cargarSiguienteIncentivado(indice);
        return;
    }
    if (elegido.resultado == Rotacion::Resultado::Fallo) {
        elegido = paginaPorDefecto("defaultIncentivadoAndroid.html", "interPorDefecto",
                                   "CampanyaPorDefecto");
    }
    const std::string url = direccionPagina(
        elegido.recurso.url,
        parametrosSeguimiento(elegido, PubliController::ubicacionesIncentivados, indice));
    webViewIncentivado = abrirVista(Vista::Incentivado, url);
    mostrarHijo(2, true);
    // The lock is set in the same call that opens the view, so neither the close button nor the
    // back key can end the ad before the countdown does.
    incentivadoBloqueadoHasta =
        static_cast<std::int64_t>(PubliController::Time_now()) + kSegundosBloqueo;
    logInfo("aaa QorNuestraController-445: incentivadoBloqueadoHasta " +
            std::to_string(incentivadoBloqueadoHasta));
    if (auto c = contador.lock()) c->setActive(true);
}

// ---- pages ------------------------------------------------------------------------------

void QorNuestraController::mostrarURL(const std::string& url_externo) {
    // The page shares webViewInter with the interstitials, so opening it closes a running one, and
    // closing it later reports InterstitialCerrado to the mediation as well.
    clickCerrarInter();
    webViewInter = abrirVista(Vista::PantallaCompleta, url_externo);
    mostrarHijo(0, true);
}

void QorNuestraController::linkDirectoAURL(const std::string& url_externo) {
    linkDIrectoAURLEstatico(url_externo);
}

void QorNuestraController::linkDIrectoAURLEstatico(const std::string& url_externo) {
    if (UrlOpener* opener = servicio<UrlOpener>()) {
        opener->open(url_externo);
    } else {
        logError("aaa QorNuestraController-470: no se puede abrir " + url_externo);
    }
}

void QorNuestraController::clickCerrarInter() {
    // The report is sent only when a view was open, so a back key press with nothing on screen
    // just hides the container again.
    if (!webViewInter.expired()) {
        destruirVista(webViewInter);
        if (auto m = iac.lock()) m->InterstitialCerrado(kRed);
    }
    mostrarHijo(0, false);
}

void QorNuestraController::clickCerrarIncentivado() {
    // The lock is tested first and nothing is touched while it holds, so container, view and
    // countdown stay as they are.
    if (incentivadoBloqueadoHasta > 0) return;
    // Read before destruirVista, which clears the field. Without it the reward below could not
    // tell a closed ad from a press with no ad open.
    const bool habia = !webViewIncentivado.expired();
    if (habia) destruirVista(webViewIncentivado);
    mostrarHijo(2, false);
    if (habia) {
        // The reward comes last, once the field is empty and the container hidden, so a handler
        // that opens another rewarded ad at once is not turned away by the one-view check.
        if (auto m = iac.lock()) m->RecompensaIncentivado(kRed);
    }
}

void QorNuestraController::ajustarBotonCerrar() {
    int w = 0, h = 0;
    pantalla(w, h);
    // All sizes are whole pixels by integer division. On a 1080 x 1920 screen the side is 120, the
    // position is (960, -60) and the countdown's font size is 32.
    const float lado = static_cast<float>(h / 16);
    const Vector2 posicion{static_cast<float>(w - h / 16), static_cast<float>(-(h / 32))};
    for (const auto& boton : {botonCerrarInterstitial, botonCerrarIncentivado}) {
        auto b = boton.lock();
        RectTransform* r = b ? b->getComponent<RectTransform>() : nullptr;
        if (!r) continue;
        r->setSizeDelta({lado, lado});
        r->setAnchoredPosition(posicion);
    }
    if (auto t = contadorIncentivadoTexto.lock()) t->fontSize = static_cast<float>(h / 60);
}

// ---- views ----------------------------------------------------------------------------------

GameObject* QorNuestraController::hijo(int i) const {
    // An index without a child gives null, so a container that was not built is skipped by
    // mostrarHijo and start.
    const Transform& t = gameObject().transform();
    return i >= 0 && static_cast<std::size_t>(i) < t.childCount()
               ? &t.child(static_cast<std::size_t>(i)).gameObject()
               : nullptr;
}

void QorNuestraController::mostrarHijo(int i, bool visible) {
    if (GameObject* o = hijo(i)) o->setActive(visible);
}

WebView* QorNuestraController::vista(const std::weak_ptr<GameObject>& objeto) const {
    // Null covers several cases alike: the object is gone, is being destroyed, or has no web view.
    // Callers need this single test before touching the view.
    auto o = objeto.lock();
    WebViewObject* w = o && !o->destroying() ? o->getComponent<WebViewObject>() : nullptr;
    return w ? w->view() : nullptr;
}

void QorNuestraController::destruirVista(std::weak_ptr<GameObject>& objeto) {
    if (auto o = objeto.lock()) {
        if (WebViewObject* w = o->getComponent<WebViewObject>(); w && w->view()) {
            // The view is hidden before its object is handed to the engine for destruction.
            w->view()->setVisible(false);
        }
        engine().destroy(*o);
    }
    // Cleared even if the object is still alive for a while, so expired() is true right after this
    // call and a new view may be opened.
    objeto.reset();
}

std::weak_ptr<GameObject> QorNuestraController::crearVista(Vista cual, GameObject* padre) {
    // Both tables are indexed by the value of Vista, so their rows must keep the enum's order:
    // banner, full screen, rewarded.
    static constexpr std::array<Textos, 3> kTextos = {{
        {"aaa QorNuestraController-193: CallFromJS[", "aaa QorNuestraController-199:2 CallOnError[",
         "aaa QorNuestraController-207: CallOnLoaded["},
        {"aaa QorNuestraController-373: CallFromJS[", "aaa QorNuestraController-379:2 CallOnError[",
         "aaa QorNuestraController-387: CallOnLoaded["},
        {"aaa QorNuestraController-419: CallFromJS[", "aaa QorNuestraController-425:2 CallOnError[",
         "aaa QorNuestraController-433: CallOnLoaded["},
    }};
    static constexpr std::array<const char*, 3> kNombres = {"WebViewBanner", "WebViewInter",
                                                            "WebViewIncentivado"};
    const auto i = static_cast<std::size_t>(cual);
    GameObject& objeto = engine().createObject(kNombres[i], padre);
    WebViewObject& w = objeto.addComponent<WebViewObject>();
    const Textos textos = kTextos[i];
    // The load callback holds a weak reference, so a page that finishes after the controller has
    // been destroyed is logged and nothing else happens.
    std::weak_ptr<QorNuestraController> yo = handle<QorNuestraController>();
    w.view()->init({
        .onMessage = [textos](const std::string& m) { logInfo(textos.mensaje + m + "]"); },
        .onError = [textos](const std::string& e) { logInfo(textos.error + e + "]"); },
        .onLoaded =
            [textos, yo, cual](const std::string& url) {
                logInfo(textos.cargado + url + "]");
                if (auto c = yo.lock()) c->alCargar(cual, url);
            },
    });
    return objeto.handle();
}

void QorNuestraController::alCargar(Vista cual, const std::string&) {
    // The script goes to the view the field names now, which may be a newer one.
    const std::weak_ptr<GameObject>& campo = cual == Vista::Banner             ? webViewBanner
                                             : cual == Vista::PantallaCompleta ? webViewInter
                                                                               : webViewIncentivado;
    // The answer arrives through the view's onMessage callback, which only logs it.
    if (WebView* v = vista(campo)) v->evaluateJS(kScriptUserAgent);
}

std::weak_ptr<GameObject> QorNuestraController::abrirVista(Vista cual, const std::string& url) {
    // Interstitials and plain pages share container 0. The view goes under the container's first
    // child, under the container itself if it has no children, or under this object if there is no
    // container.
    GameObject* contenedor = hijo(cual == Vista::Incentivado ? 2 : 0);
    GameObject* soporte = &gameObject();
    if (contenedor) {
        soporte = contenedor->transform().childCount() > 0
                      ? &contenedor->transform().child(0).gameObject()
                      : contenedor;
    }
    std::weak_ptr<GameObject> objeto = crearVista(cual, soporte);
    int w = 0, h = 0;
    pantalla(w, h);
    // The space kept free is h / 16, the same as the side of the close button set by
    // ajustarBotonCerrar: 120 pixels for a height of 1920.
    if (WebView* v = vista(objeto)) v->setMargins(0, h / 16, 0, 0);
    ajustarBotonCerrar();
    cargar(objeto, url);
    if (WebView* v = vista(objeto)) v->setVisible(true);
    // The caller must store the result in the field of its kind, since alCargar and the close
    // actions find the view only through that field.
    return objeto;
}

void QorNuestraController::cargar(std::weak_ptr<GameObject> objeto, const std::string& url) {
    // Only the prefix is tested, so http and https both pass. Spaces are the only characters
    // escaped here; parameter values were already encoded by par.
    if (url.rfind("http", 0) == 0) {
        if (WebView* v = vista(objeto)) v->load(reemplazar(url, " ", "%20"));
        return;
    }
    // A packaged page is copied by its plain name only: a separator or ".."
    // could read or overwrite files outside the two folders.
    if (url.empty() || url.find('/') != std::string::npos || url.find('\\') != std::string::npos ||
        url.find("..") != std::string::npos) {
        logError("aaa QorNuestraController-520: nombre de página no válido, no se carga: " + url);
        return;
    }
    startRoutine(copiarYCargar(std::move(objeto), url));
}

// Both parameters are taken by value because the routine outlives the caller's variables when it
// waits for a read.
Routine QorNuestraController::copiarYCargar(std::weak_ptr<GameObject> objeto, std::string nombre) {
    FileSystem* files = servicio<FileSystem>();
    if (!files) {
        logError("aaa QorNuestraController-530: no hay acceso a ficheros para " + nombre);
        co_return;
    }
    const std::string origen = conSlash(files->assetsPath());
    const std::string destino = conSlash(files->persistentDataPath());
    // The page's companion picture and script of the same base name go first.
    for (const char* extension : {".jpg", ".js", ".html"}) {
        const std::string fichero = reemplazar(nombre, ".html", extension);
        const bool pagina = std::string_view(extension) == ".html";
        std::optional<std::vector<std::uint8_t>> bytes;
        // An assets path with a scheme, as on Android where assets sit inside the package, cannot
        // be read as a plain folder, so the file is fetched through the HTTP client.
        if (origen.find("://") != std::string::npos) {
            HttpClient* http = servicio<HttpClient>();
            if (!http) break;
            std::shared_ptr<HttpRequest> lectura = http->get(origen + fichero);
            co_await waitDone(lectura);
            if (!lectura->failed()) bytes = lectura->body();
        } else if (pagina || files->exists(origen + fichero)) {
            bytes = files->readAll(origen + fichero);
        }
        if (!bytes) {
            // A page that cannot be read ends the routine with nothing loaded, while a missing
            // picture or script is just skipped.
            if (pagina) {
                logError("aaa QorNuestraController-545: no se puede leer la página " + fichero);
                co_return;
            }
            continue;
        }
        if (!files->writeAll(destino + fichero, *bytes)) {
            logError("aaa QorNuestraController-550: no se puede copiar " + fichero);
            co_return;
        }
        if (pagina) {
            // The view may have been closed while the files were being copied; vista then gives
            // null and the load is dropped.
            if (WebView* v = vista(objeto))
                v->load(reemplazar("file://" + destino + fichero, " ", "%20"));
        }
    }
}

// ---- the catalogue ----------------------------------------------------------------------------

std::string QorNuestraController::urlCampanyas(const std::string& baseUrl) const {
    std::string query;
    par(query, "pais", PubliController::pais);
    par(query, "idioma", PubliController::idioma);
    if (auto m = iac.lock()) {
        // The key is repeated once per category: two of them give
        // "&categorias[]=a&categorias[]=b". Without a mediation there are none.
        for (const std::string& c : m->categories) par(query, "categorias[]", c);
    }
    par(query, "plataforma", "Android");
    par(query, "user", "admin");
    par(query, "id", std::to_string(QorAnaliticaController::IDApp));
    par(query, "version", QorAnaliticaController::Version);
    // query starts with the '&' of "pais", which is always added, so index 0 exists and becomes
    // the '?' that opens the query.
    query[0] = '?';
    return conSlash(baseUrl) + "get_campanas_cliente" + query;
}

Routine QorNuestraController::solicitarCampanyas() {
    HttpClient* http = servicio<HttpClient>();
    const Settings* settings = servicio<Settings>();
    const std::string base = settings ? settings->adServerBaseUrl : std::string();
    // Each early exit here leaves campanyas as it was. While it is absent rotar answers Fallo and
    // the default pages are shown; the routine makes no second attempt.
    if (!http || base.empty()) {
        logError("aaa QorNuestraController-60: no se pueden pedir las campañas: " +
                 std::string(http ? "no hay dirección del servidor de anuncios"
                                  : "no hay cliente HTTP"));
        co_return;
    }
    const std::string url = urlCampanyas(base);
    logInfo("aaa QorNuestraController-65: " + url);
    std::shared_ptr<HttpRequest> peticion = http->get(url, {.maxBodyBytes = kLimiteCatalogo});
    co_await waitDone(peticion);
    // A failed request (no connection, an error status) carries no catalogue,
    // whatever its body says.
    if (peticion->failed()) {
        logError("aaa QorNuestraController-70: las campañas no llegaron: " + peticion->error());
        co_return;
    }
    aplicarCampanyas(peticion->text());
}

bool QorNuestraController::aplicarCampanyas(const std::string& body) {
    const JsonParseResult parsed = parseJson(body);
    if (!parsed) {
        logError("aaa QorNuestraController-80: las campañas no son JSON: " + parsed.error);
        return false;
    }
    // A body that is not JSON leaves the previous catalogue in place, but one that parses without
    // elements clears it. indiceCampanya is not reset; rotar brings it back into range.
    campanyas = GetCampanyasFromJson(*parsed);
    if (!campanyas) {
        logInfo("aaa QorNuestraController-85: no hay campañas");
        return false;
    }
    std::size_t leidas = 0;
    // Counts the filled slots, so a catalogue cut short shows in the log as, say, 2 of 5.
    for (const auto& c : *campanyas) leidas += c ? 1 : 0;
    logInfo("aaa QorNuestraController-88: " + std::to_string(leidas) + " campañas de " +
            std::to_string(campanyas->size()));
    return true;
}

std::optional<std::vector<QorRecurso>> QorNuestraController::GetRecursosFromJson(
    const JsonNode& node) {
    // Absent and not an empty list, which is how GetCampanyasFromJson recognises a campaign
    // without resources.
    if (node.size() == 0) return std::nullopt;
    std::vector<QorRecurso> out;
    out.reserve(node.size());
    for (JsonNode r : node) {
        out.emplace_back(r["id"].asString(), r["url"].asString(), r["tipo"].asString(),
                         r["plataforma"].asString());
    }
    return out;
}

std::optional<std::vector<std::optional<QorCampanya>>> QorNuestraController::GetCampanyasFromJson(
    const JsonNode& node) {
    if (node.size() == 0) return std::nullopt;
    // Every slot starts empty and is filled in order. With four campaigns of which the third has
    // no resources, slots 0 and 1 are filled and 2 and 3 stay empty, yet the size remains 4.
    std::vector<std::optional<QorCampanya>> out(node.size());
    for (std::size_t i = 0; i < node.size(); ++i) {
        const JsonNode c = node[i];
        const JsonNode id = c["_id"];
        const JsonNode idApp = c["id_app"];
        std::optional<std::vector<QorRecurso>> recursos = GetRecursosFromJson(c["recursos"]);
        if (!recursos) {
            logWarning("aaa QorNuestraController-100: la campaña " + std::to_string(i) +
                       " no tiene recursos; se deja de leer");
            break;
        }
        out[i].emplace(id.exists() ? id.asString() : "0", idApp.exists() ? idApp.asInt() : -1,
                       std::move(*recursos));
    }
    return out;
}

QorNuestraController::Rotacion QorNuestraController::rotar(const std::string& tipo) {
    Rotacion r;
    // Returns the default result, Fallo, which callers answer with a default page.
    if (!campanyas || campanyas->empty()) return r;
    const int slots = static_cast<int>(campanyas->size());
    int intentos = 0;
    while (true) {
        // Guards against an index left over from a longer catalogue, since the field is public and
        // survives a new reply.
        if (indiceCampanya < 0 || indiceCampanya >= slots) indiceCampanya = 0;
        const std::optional<QorCampanya>& c =
            (*campanyas)[static_cast<std::size_t>(indiceCampanya)];
        if (!c) return r;  // an empty slot: failed, and the index stays on it
        std::optional<QorRecurso> recurso;
        if (tipo == "Banner")
            recurso = c->getBanner();
        else if (tipo == "Interstitial")
            recurso = c->getInter();
        else if (tipo == "Nativo")
            recurso = c->getNativo();
        else if (tipo == "Incentivado")
            recurso = c->getIncentivado();
        // The index moves on before the result is examined, so hit or miss, the next request of
        // whatever kind starts at the following campaign.
        indiceCampanya = indiceCampanya + 1 >= slots ? 0 : indiceCampanya + 1;
        if (recurso) {
            r.resultado = Rotacion::Resultado::Encontrado;
            r.recurso = std::move(*recurso);
            r.idCampanya = c->id;
            r.idAppCampanya = c->id_app;
            return r;
        }
        // The starting campaign is looked at twice before giving up. With three campaigns, none of
        // the kind, and index 1, the visits are 1, 2, 0, 1 and the index ends at 2. An unknown
        // kind ends the same way.
        if (++intentos > slots) {
            r.resultado = Rotacion::Resultado::NadaEncontrado;
            return r;
        }
    }
}

std::string QorNuestraController::parametrosSeguimiento(
    const Rotacion& elegido, const std::vector<QorUbicacion>& ubicaciones, int indice) {
    // Each kind has its own placement list. An index outside it gives no parameters, and the page
    // then opens with the events flag alone.
    if (indice < 0 || static_cast<std::size_t>(indice) >= ubicaciones.size()) return {};
    std::string out;
    par(out, "app_origen", std::to_string(QorAnaliticaController::IDApp));
    par(out, "version_app", QorAnaliticaController::Version);
    par(out, "app_destino", std::to_string(elegido.idAppCampanya));
    par(out, "id_ubicacion", ubicaciones[static_cast<std::size_t>(indice)].id);
    par(out, "id_recurso", elegido.recurso.id);
    par(out, "id_campanya", elegido.idCampanya);
    par(out, "idioma", PubliController::idioma);
    par(out, "pais", PubliController::pais);
    par(out, "plataforma", "Android");
    par(out, "id_dispositivo", QorAnaliticaController::id_telefono);
    return out;
}

std::string QorNuestraController::direccionPagina(const std::string& url,
                                                  const std::string& parametros) {
    // "p.html" becomes "p.html?enviar_eventos=true" and "p.html?x=1" becomes
    // "p.html?x=1&enviar_eventos=true". The flag goes first because the parameters begin with '&'
    // and need a query already opened.
    const char* flag =
        url.find('?') != std::string::npos ? "&enviar_eventos=true" : "?enviar_eventos=true";
    return url + flag + parametros;
}

}  // namespace bc
