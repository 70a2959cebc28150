/*
 * Decides which ad network is asked for each banner, interstitial and rewarded video, and in what
 * order. start() fills the tables from default orders, then a routine fetches the server's
 * configuration; applying it replaces orders and placements and initialises the network
 * controllers. A request resets its placement's waterfall position and tries the first network,
 * and each cargarSiguiente call tries the next. Interstitials must also pass a time gap.
 * Positions, placements and the controller table are class-wide, while the orders and gap settings
 * belong to the object. Networks report back through four methods that raise events for listeners.
 */
#include "ads/PubliController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/http/HttpClient.h"
#include "platform/http/UrlQuery.h"
#include "platform/json/JsonNode.h"
#include "platform/locale/LocaleBridge.h"
#include "platform/locale/Utf8Text.h"
#include "platform/settings/Settings.h"
#include "platform/system/WallClock.h"

namespace bc {

// ---- class-wide state ---------------------------------------------------------

PubliController* PubliController::publiController = nullptr;
// Set by the first start() to run, and what makes the start() of later copies return at once.
bool PubliController::inicializado = false;
// No value means the table has not been built yet, which differs from a built table with no
// entries. The entries are weak: the scene objects own the controllers.
std::optional<std::vector<std::weak_ptr<QorControladorRedParent>>>
    PubliController::manejadoresRedes;
// UTC seconds of the last interstitial request that passed the pacing. Zero stands for none so far
// and lets the next request through whatever the gap.
int PubliController::tiempo_ultimo_inter = 0;
// One position per placement: the index, within that placement's order, of the network to try
// next.
std::vector<int> PubliController::indicesCascadaBanner;
std::vector<int> PubliController::indicesCascadaInter;
std::vector<int> PubliController::indicesCascadaIncentivados;
std::vector<int> PubliController::indicesCascadanativos;
std::vector<QorUbicacion> PubliController::ubicacionesBanners;
std::vector<QorUbicacion> PubliController::ubicacionesInters;
std::vector<QorUbicacion> PubliController::ubicacionesIncentivados;
std::vector<QorUbicacion> PubliController::ubicacionesNativos;
// "00" stands for unknown, the same value twoChars gives for a text that is too short.
std::string PubliController::pais = "00";
std::string PubliController::idioma = "00";
// Optional hook run at the end of inicializarControladoresRedes; an empty function is skipped.
std::function<void()> PubliController::inicializarPopup;

// ---- the ad kinds ------------------------------------------------------------------

struct PubliController::TipoAnuncio {
    // The kind as placements name it (compared lower-cased).
    const char* tipo;
    // The scene's default orders and the orders per placement, on the controller;
    // the placements and the waterfall positions, class-wide.
    std::vector<std::string> PubliController::*ordenPorDefecto;
    // A pointer to member, applied as this->* or self->*, so one piece of code serves every kind
    // on whichever controller object is meant. The outer index is the placement, the inner one the
    // waterfall position.
    std::vector<std::vector<std::string>> PubliController::*ordenes;
    std::vector<QorUbicacion>* ubicaciones;
    std::vector<int>* indices;
    // The default placements, made before the configuration arrives.
    const char* idPorDefecto;
    // In pixels, used for the default placements; those from the server bring their own size.
    int width, heigth;
    const char* descripcion;
    // The waterfall (natives have none): what its requests and steps log...
    const char* cargando = nullptr;  // + the placement
    const char* palabra = nullptr;   // "El banner 3 que...", "...cargar ningún banner"
    const char* lanzando = nullptr;  // + the network's key
    // ...whether its requests are paced, whether its step is class-wide (it runs
    // on `publiController`, whichever object asked) and reads the key from the
    // placement's own order, and the network call that shows it.
    bool conRitmo = false;
    // When true, orders are read from publiController and the key may come from the class-wide
    // placement; when false, from the object that was called.
    bool deClase = false;
    // The virtual-style choice of network call is data here: siguienteEnCascada invokes it on the
    // controller it found, with the placement index as its argument.
    void (QorControladorRed::*mostrar)(int) = nullptr;
};

const PubliController::TipoAnuncio PubliController::kBanners{
    .tipo = "Banner",
    .ordenPorDefecto = &PubliController::ordenPorDefectoBanners,
    .ordenes = &PubliController::ordenBanners,
    .ubicaciones = &ubicacionesBanners,
    .indices = &indicesCascadaBanner,
    .idPorDefecto = "PorDefecto-Banner-728x90px-",
    .width = 728,
    .heigth = 90,
    .descripcion = "Banner",
    .cargando = "aaa PubliController-290: Cargando Banner ",
    .palabra = "banner",
    .lanzando = "aaa11: Lanzando Banner ",
    .conRitmo = false,
    .deClase = false,
    .mostrar = &QorControladorRed::mostrarBanner,
};
// The one kind with conRitmo set, so pasaElRitmo applies to interstitials alone.
const PubliController::TipoAnuncio PubliController::kInters{
    .tipo = "Interstitial",
    .ordenPorDefecto = &PubliController::ordenPorDefectoInters,
    .ordenes = &PubliController::ordenInters,
    .ubicaciones = &ubicacionesInters,
    .indices = &indicesCascadaInter,
    .idPorDefecto = "PorDefecto-Interstitial-720x1080px-",
    .width = 720,
    .heigth = 1080,
    .descripcion = "Interstitial",
    .cargando = "aaa11: Cargando Inter ",
    .palabra = "inter",
    .lanzando = "aaa11: Lanzando Inter ",
    .conRitmo = true,
    .deClase = true,
    .mostrar = &QorControladorRed::mostrarInterstitial,
};
const PubliController::TipoAnuncio PubliController::kIncentivados{
    .tipo = "Incentivado",
    .ordenPorDefecto = &PubliController::ordenPorDefectoIncentivados,
    .ordenes = &PubliController::ordenIncentivados,
    .ubicaciones = &ubicacionesIncentivados,
    .indices = &indicesCascadaIncentivados,
    .idPorDefecto = "PorDefecto-Incentivado-720x1080px-",
    .width = 720,
    .heigth = 1080,
    .descripcion = "Incentivados",
    .cargando = "aaa: Cargando Incentivado ",
    .palabra = "incentivado",
    .lanzando = "aaa11: Lanzando Incentivado ",
    .conRitmo = false,
    .deClase = true,
    .mostrar = &QorControladorRed::mostrarIncentivado,
};
// Has tables but no waterfall texts and no show call. It takes part in the loops over kTipos, but
// must not be handed to pedirAnuncio or siguienteEnCascada, which would use the null pointers.
const PubliController::TipoAnuncio PubliController::kNativos{
    .tipo = "Nativo",
    .ordenPorDefecto = &PubliController::ordenPorDefectoNativos,
    .ordenes = &PubliController::ordenNativos,
    .ubicaciones = &ubicacionesNativos,
    .indices = &indicesCascadanativos,
    .idPorDefecto = "PorDefecto-Nativo-720x720px-",
    .width = 720,
    .heigth = 720,
    .descripcion = "Nativos",
};
// Both the default set-up and the matching of server placements walk this list, so a kind missing
// from it would have empty tables and its placements would be skipped.
const PubliController::TipoAnuncio* const PubliController::kTipos[4] = {
    &kBanners, &kInters, &kIncentivados, &kNativos};

// Class-wide values outlive the controller object, so they are put back for a later controller to
// start afresh. The inicializarPopup hook is left as it is.
void PubliController::reiniciarEstadoDeClase() {
    publiController = nullptr;
    inicializado = false;
    manejadoresRedes.reset();
    tiempo_ultimo_inter = 0;
    indicesCascadaBanner.clear();
    indicesCascadaInter.clear();
    indicesCascadaIncentivados.clear();
    indicesCascadanativos.clear();
    ubicacionesBanners.clear();
    ubicacionesInters.clear();
    ubicacionesIncentivados.clear();
    ubicacionesNativos.clear();
    pais = "00";
    idioma = "00";
}

namespace {

std::string lowerAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

bool valid(int i, std::size_t count) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // number.
    return i >= 0 && static_cast<std::size_t>(i) < count;
}

// Length in bytes of the UTF-8 character that starts at `s[at]` (1 for a stray byte).
std::size_t charLength(std::string_view s, std::size_t at) {
    const auto c = static_cast<unsigned char>(s[at]);
    // The lead byte tells the length: 0xC3 starts a two-byte character, 0xE2 a three-byte one.
    const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // Cut to what is left, so a character broken off at the end of the text does not point past
    // it.
    return std::min(n, s.size() - at);
}

// `s` without its first and its last character (whole UTF-8 characters).
std::string_view withoutEnds(std::string_view s) {
    // Needs a text that is not empty; aplicarDatosApp ensures this by refusing bodies under two
    // bytes.
    const std::size_t head = charLength(s, 0);
    std::size_t tail = s.size() - 1;
    while (tail > head && (static_cast<unsigned char>(s[tail]) & 0xC0) == 0x80) --tail;
    // Happens when the whole text is a single multi-byte character: for two bytes, head is 2 and
    // tail is 1, and nothing lies between them. An ordinary "({})" gives head 1 and tail 3, so
    // "{}" remains.
    if (tail < head) return {};
    return s.substr(head, tail - head);
}

// Country or language as the app keeps them: the first two characters, "00"
// when shorter than two.
std::string twoChars(const std::string& raw) {
    // Counted in characters and not bytes, so "ESP" gives "ES" and "E" gives "00".
    return charCount(raw) < 2 ? std::string("00") : firstChars(raw, 2);
}

// The platform as the mediation controller reaches it: services of the running
// engine, each required (a missing one throws, naming it). With no engine at
// all, the class-wide operations fall back as the device would when it cannot
// answer.
template <class T>
T* service() {
    Engine* engine = Engine::current();
    return engine ? &engine->services().get<T>() : nullptr;
}

const LocaleBridge& localeBridge() {
    // With no engine there is no bridge, and the exception below takes callers down the same path
    // as a bridge that fails: both getters catch it and settle on "00".
    if (const LocaleBridge* bridge = service<LocaleBridge>()) return *bridge;
    throw LocaleError("no hay puente al locale del dispositivo");
}

std::int64_t segundosUtcAhora() {
    double seconds = 0;
    if (const WallClock* clock = service<WallClock>()) {
        seconds = clock->nowSeconds();
    } else {
        seconds = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                      .count();
    }
    // Truncated toward zero; kept inside the 64-bit range before converting.
    if (std::isnan(seconds)) return 0;
    // The bounds stay below 2^63, about 9.22e18. The exact 64-bit maximum has no double of its own
    // and would round up to a value whose conversion is undefined.
    seconds = std::clamp(seconds, -9.0e18, 9.0e18);
    return static_cast<std::int64_t>(seconds);
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------------

void PubliController::awake() {
    // The first controller to wake keeps the place, and the class-wide calls go through it. A
    // later copy leaves it alone.
    if (!publiController) publiController = this;
}

void PubliController::start() {
    logInfo("aaa PubliController-40: Start");
    // A second copy brought by a reloaded scene stays inert.
    if (inicializado) return;
    inicializado = true;
    // The object has to outlive the scene that made it, because it listens for the loading of the
    // following ones.
    engine().dontDestroyOnLoad(gameObject());
    // Must come before the configuration is read: it sizes the tables against which the server's
    // placement indices are checked. With empty tables every known placement would be refused.
    inicializarVariablesPorDefecto();
    startRoutine(leerDatosApp());
    sceneLoadedListener_ = engine().sceneLoaded().add(
        shared_from_this(), [this](const std::string& scene) { OnSceneLoaded(scene); });
}

void PubliController::onDestroy() {
    // A copy that is not the registered controller must not wipe the state the registered one is
    // still using.
    if (publiController != this) return;
    engine().sceneLoaded().remove(sceneLoadedListener_);
    reiniciarEstadoDeClase();
}

// ---- configuration: defaults ------------------------------------------------------

void PubliController::inicializarVariablesPorDefecto() {
    // Two passes: this one gives every kind its table sizes, the next fills them.
    for (const TipoAnuncio* t : kTipos) {
        // The number of default orders fixes how many placements a kind has. Two interstitial
        // orders give positions {0, 0} and two slots, and a server placement with index 2 is then
        // refused rather than added.
        const std::size_t count = (this->*t->ordenPorDefecto).size();
        t->indices->assign(count, 0);
        t->ubicaciones->assign(count, QorUbicacion());
        (this->*t->ordenes).assign(count, {});
    }

    pais = getPaisAndroid();
    idioma = getIdiomaAndroid();
    logInfo("aaa: " + pais + " - " + idioma);

    for (const TipoAnuncio* t : kTipos) {
        const std::vector<std::string>& defaults = this->*t->ordenPorDefecto;
        std::vector<std::vector<std::string>>& ordenes = this->*t->ordenes;
        for (std::size_t i = 0; i < defaults.size(); ++i) {
            // "Admob-Facebook-Nuestra" becomes three names in that order. Ids count from 1 while
            // the tables count from 0, so the first banner's id ends in "-1".
            ordenes[i] = dividirRedes(defaults[i]);
            (*t->ubicaciones)[i] =
                QorUbicacion(t->idPorDefecto + std::to_string(i + 1), t->tipo, t->width,
                             t->heigth, ordenes[i], t->descripcion, false);
        }
    }
}

std::string PubliController::getPaisAndroid() {
    std::string raw;
    try {
        raw = localeBridge().country();
    } catch (const std::exception& e) {
        logWarning(std::string("aaa: 1654781") + e.what());
        raw = "00";
    }
    // Shortened first, then put in capitals: "es" is kept as "ES", and the "00" fallback passes
    // through unchanged.
    return upperCase(twoChars(raw));
}

std::string PubliController::getIdiomaAndroid() {
    std::string raw;
    try {
        raw = localeBridge().languageName();
    } catch (const std::exception& e) {
        logWarning(std::string("aaa: 1654782") + e.what());
        raw = "00";
    }
    // Taken from the language's name, so "English" is kept as "en"; lower case here, where the
    // country is upper case.
    return lowerCase(twoChars(raw));
}

std::vector<std::string> PubliController::dividirRedes(const std::string& redesRaw) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t dash = redesRaw.find('-', from);
        // At the last piece dash is npos and the length comes out far too large, which substr cuts
        // to the end of the text. An empty input therefore gives one empty name, and "a--b" gives
        // "a", "" and "b".
        out.push_back(redesRaw.substr(from, dash - from));
        if (dash == std::string::npos) break;
        from = dash + 1;
    }
    return out;
}

// ---- configuration: request and reply ------------------------------------------------

std::string PubliController::urlDatosApp(std::string_view baseUrl) const {
    std::string url(baseUrl);
    // Accepts a base address with or without its final slash and joins the path with just one.
    if (!url.empty() && url.back() != '/') url += '/';
    url += "get_app_cliente";
    // Values are percent-encoded: a version holding "&" or "#" cannot add
    // parameters or cut the address.
    url += UrlQuery().add("id", idApp).add("version", versionApp).add("user", "admin").str();
    return url;
}

Routine PubliController::leerDatosApp() {
    HttpClient* http = service<HttpClient>();
    const Settings* settings = service<Settings>();
    const std::string base = settings ? settings->adServerBaseUrl : std::string();
    if (!http || base.empty()) {
        logError(std::string("aaa PubliController-228: Error leyendo la configuración: ") +
                 (http ? "no hay dirección del servidor de anuncios" : "no hay cliente HTTP"));
        // Leaves the default orders in force and skips aplicarDatosApp, which is also the step
        // that initialises the network controllers.
        co_return;
    }
    const std::string url = urlDatosApp(base);
    logInfo("aaa PubliController-232: Solicitando configuración " + url);
    // The reply is a couple of KB; a megabyte bounds what reading it costs a frame.
    std::shared_ptr<HttpRequest> request = http->get(url, {.maxBodyBytes = std::size_t{1} << 20});
    // The routine pauses here and goes on once the request is done, so frames keep running
    // meanwhile.
    co_await waitDone(request);
    // A failed request (no connection, an error status) carries no configuration,
    // whatever its body says.
    if (request->failed()) {
        logError("aaa PubliController-228: Error leyendo la configuración: la petición falló: " +
                 request->error());
        co_return;
    }
    aplicarDatosApp(request->text());
}

// Checks and applies the reply from top to bottom, returning false with a logged reason at the
// first problem. Values assigned before that point stay: a reply without "categories" has already
// replaced both gap settings. The controllers are initialised only when everything was accepted.
bool PubliController::aplicarDatosApp(std::string_view body) {
    auto fail = [](const std::string& why) {
        logError("aaa PubliController-228: Error leyendo la configuración: " + why);
        return false;
    };

    // The object comes wrapped in one extra character at each end.
    if (body.size() < 2) return fail("respuesta de menos de dos caracteres");
    // The wrapping characters have to go before parsing, as they are not part of the JSON text.
    const JsonParseResult parsed = parseJson(withoutEnds(body));
    if (!parsed) return fail("la respuesta no es JSON: " + parsed.error);
    if (!parsed->isObject()) return fail("la respuesta no es un objeto JSON");
    const JsonNode& root = *parsed;

    const JsonNode gap = root["tiempo_entre_inter"];
    // This setting may be missing and then counts as 60 seconds; the three fields that follow are
    // required.
    tiempoEntreInterstitials = gap.exists() ? gap.asInt() : 60;

    const JsonNode gaps = root["tiempo_entre_inters"];
    if (!gaps.exists()) return fail("falta \"tiempo_entre_inters\"");
    tiempos_entre_inters = GetIntArray(gaps);

    const JsonNode cats = root["categories"];
    if (!cats.exists()) return fail("falta \"categories\"");
    categories = GetStringArray(cats);

    const JsonNode ubicaciones = root["ubicaciones"];
    if (!ubicaciones.exists()) return fail("falta \"ubicaciones\"");
    if (ubicaciones.size() == 0) return fail("\"ubicaciones\" está vacío");
    std::string error;
    // All placements are read into a separate list first, so one that cannot be read leaves the
    // order and placement tables untouched.
    const std::optional<std::vector<QorUbicacion>> ubs = GetUbicacionesFromJson(ubicaciones, error);
    if (!ubs) return fail(error);

    // Orders first, then the placements themselves. Both passes use the same index, which keeps
    // the order table and each placement's own order in step.
    if (!asignarOrdenRedesEnUbicaciones(*ubs)) return false;
    if (!asignarUbicaciones(*ubs)) return false;

    logInfo("aaa PubliController-260: Configuración aplicada: " + std::to_string(ubs->size()) +
            " ubicaciones");
    // Last, so that the controllers are initialised with the new orders and placements already in
    // this object.
    inicializarControladoresRedes();
    return true;
}

std::vector<std::string> PubliController::GetStringArray(const JsonNode& node) {
    std::vector<std::string> out;
    for (JsonNode element : node) out.push_back(element.asString());
    // A list holding one empty string stands for an empty list: [""] gives no entries, while ["",
    // ""] keeps both.
    if (out.size() == 1 && out[0].empty()) out.clear();
    return out;
}

std::vector<int> PubliController::GetIntArray(const JsonNode& node) {
    std::vector<int> out;
    for (JsonNode element : node) out.push_back(element.asInt());
    // In the same way [0] means no per-showing gaps, and pasaElRitmo then uses
    // tiempoEntreInterstitials from the first request on.
    if (out.size() == 1 && out[0] == 0) out.clear();
    return out;
}

namespace {

// "728x90px" (blanks anywhere) into width and height; false when it does not read.
bool leerResolucion(std::string text, int& width, int& heigth) {
    // The unit holds an "x" itself, so it must go before the separator is searched for: "728px x
    // 90px" becomes "728 x 90", then "728x90" once the blanks are gone.
    for (std::size_t at; (at = text.find("px")) != std::string::npos;) text.erase(at, 2);
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const std::size_t x2 = text.find('x', x + 1);
    const std::string first = text.substr(0, x);
    // Takes the text up to a second "x" or, without one, up to the end: "728x90x3" reads as 728 by
    // 90.
    const std::string second = text.substr(x + 1, x2 == std::string::npos ? x2 : x2 - x - 1);
    return parseDecimalInt(first, width) && parseDecimalInt(second, heigth);
}

}  // namespace

std::optional<std::vector<QorUbicacion>> PubliController::GetUbicacionesFromJson(
    const JsonNode& node, std::string& error) {
    std::vector<QorUbicacion> out;
    out.reserve(node.size());
    for (JsonNode element : node) {
        // Every element so far has been added or has ended the call, so the size of the list is
        // also this element's position, used in the error texts.
        const std::size_t n = out.size();
        const JsonNode res = element["resolucion_ubicacion"];
        // A placement without a size is accepted as 0 by 0; one whose size is present but
        // unreadable rejects the whole reply.
        const std::string resolucion = res.exists() ? res.asString() : "0x0px";
        int width = 0, heigth = 0;
        if (!leerResolucion(resolucion, width, heigth)) {
            error = "la ubicación " + std::to_string(n) +
                    " tiene una resolución que no se lee: \"" + resolucion + "\"";
            return std::nullopt;
        }
        const JsonNode orden = element["orden_redes"];
        if (!orden.exists()) {
            error = "a la ubicación " + std::to_string(n) + " le falta \"orden_redes\"";
            return std::nullopt;
        }
        // "nombre_ubicacion" goes in the argument where the default placements pass their kind, so
        // the server's text there is what decides the kind.
        out.emplace_back(element["id_ubicacion"].asString(), element["nombre_ubicacion"].asString(),
                         width, heigth, GetStringArray(orden), element["descripcion"].asString(),
                         element["ignorarTiempos"].asBool());
    }
    return out;
}

const PubliController::TipoAnuncio* PubliController::tipoDe(const QorUbicacion& u) {
    // Both sides are lower-cased, so "BANNER" and "Banner" match the same kind.
    const std::string tipo = lowerAscii(u.tipo);
    for (const TipoAnuncio* t : kTipos)
        if (tipo == lowerAscii(t->tipo)) return t;
    return nullptr;
}

bool PubliController::asignarOrdenRedesEnUbicaciones(const std::vector<QorUbicacion>& ubs) {
    for (const QorUbicacion& u : ubs) {
        const TipoAnuncio* t = tipoDe(u);
        // A placement of a kind unknown to kTipos is passed over, so the server may list more
        // kinds than the app handles.
        if (!t) continue;
        std::vector<std::vector<std::string>>& table = this->*t->ordenes;
        const int i = u.getIndiceUbicacion();
        // The range is the one set by the defaults. The message casts the size to long before
        // subtracting, so an empty table reads as an upper limit of -1 instead of a wrapped
        // unsigned number.
        if (!valid(i, table.size())) {
            logError("aaa PubliController-228: Error leyendo la configuración: la ubicación \"" +
                     u.id + "\" (" + u.tipo + ") no tiene un índice entre 0 y " +
                     std::to_string(static_cast<long>(table.size()) - 1));
            return false;
        }
        table[static_cast<std::size_t>(i)] = u.orden;
    }
    return true;
}

bool PubliController::asignarUbicaciones(const std::vector<QorUbicacion>& ubs) {
    for (const QorUbicacion& u : ubs) {
        const TipoAnuncio* t = tipoDe(u);
        if (!t) continue;
        const int i = u.getIndiceUbicacion();
        // Checked again because this pass writes to a different table, whose length is not tied to
        // the other by its type.
        if (!valid(i, t->ubicaciones->size())) {
            logError("aaa PubliController-228: Error leyendo la configuración: la ubicación \"" +
                     u.id + "\" no tiene un índice de su tipo");
            return false;
        }
        (*t->ubicaciones)[static_cast<std::size_t>(i)] = u;
    }
    return true;
}

// ---- controller table and lookup ---------------------------------------------------------

void PubliController::inicializarControladoresRedes() {
    // Starts with as many empty entries as there are objects, so entry i belongs to object i. An
    // object that is gone or has no controller leaves its entry empty.
    manejadoresRedes.emplace(controladoresRedes.size());
    for (std::size_t i = 0; i < controladoresRedes.size(); ++i) {
        const std::string error =
            "aaa PubliController-110: Error en Controladores Redes, no se puede cargar el "
            "QorControladorRed. ";
        std::shared_ptr<GameObject> object = controladoresRedes[i].lock();
        QorControladorRedParent* controller =
            object ? object->getComponent<QorControladorRedParent>() : nullptr;
        if (!controller) {
            logError(error + "El objeto " + std::to_string(i) +
                     (object ? " (" + object->name() + ") no lleva un controlador de red"
                             : " no existe"));
            continue;
        }
        (*manejadoresRedes)[i] = controller->handle<QorControladorRedParent>();
        // The entry is stored before this call, so a controller that throws while initialising
        // remains in the table, and the ones after it still get their turn.
        try {
            controller->inicializar(*this);
        } catch (const std::exception& e) {
            logError(error + e.what());
        } catch (...) {
            logError(error + "error desconocido");
        }
    }
    // The consent popup prepares itself once the controllers exist.
    if (inicializarPopup) {
        try {
            inicializarPopup();
        } catch (const std::exception& e) {
            logError(std::string("aaa PubliController-118: Error inicializando el popup: ") +
                     e.what());
        }
    }
}

QorControladorRedParent* PubliController::getControladorRed(const std::string& red) {
    logInfo("aaa PubliController-120: Buscando el controlador de la red " + red);
    const std::string error =
        "aaa PubliController-153: Error obteniendo el controlador para la red: ";
    // Before the configuration has been applied no network can be looked up, so ad requests made
    // that early end with this message.
    if (!manejadoresRedes) {
        logError(error + "la tabla de controladores aún no existe");
        return nullptr;
    }
    const std::string wanted = lowerAscii(red);
    for (std::size_t i = 0; i < manejadoresRedes->size(); ++i) {
        std::shared_ptr<QorControladorRedParent> c = (*manejadoresRedes)[i].lock();
        // An empty or dying entry ends the search, even if a later one would match. The order of
        // controladoresRedes therefore matters to lookups.
        if (!c || c->destroying()) {
            logError(error + "la entrada " + std::to_string(i) + " de la tabla está vacía");
            return nullptr;
        }
        // The raw pointer does not keep the controller alive; it is meant for immediate use, as
        // siguienteEnCascada does, and not for storing.
        if (lowerAscii(c->red) == wanted) return c.get();
    }
    logError("aaa PubliController-123: No hay ningún manejador de red para " + red);
    return nullptr;
}

// ---- the waterfall, for every kind ---------------------------------------------------------

namespace {

std::string noExiste(const char* palabra, int i) {
    return std::string("El ") + palabra + " " + std::to_string(i) +
           " que estás intentando cargar no existe.";
}

}  // namespace

// Begins a new waterfall for placement i: the position goes back to the first network, the pacing
// is asked if the kind has one, and the first step runs. For kinds without pacing, a bad index is
// left for siguienteEnCascada to report.
void PubliController::pedirAnuncio(const TipoAnuncio& tipo, int i) {
    logInfo(tipo.cargando + std::to_string(i));
    if (tipo.conRitmo) {
        // The pacing reads the placement, so a paced request needs one.
        if (!valid(i, std::min(tipo.ubicaciones->size(), tipo.indices->size()))) {
            logError(noExiste(tipo.palabra, i));
            return;
        }
    }
    // Reset before the pacing is asked, so a request that is refused also puts the waterfall back
    // to its start.
    if (valid(i, tipo.indices->size())) (*tipo.indices)[static_cast<std::size_t>(i)] = 0;
    if (tipo.conRitmo && !pasaElRitmo((*tipo.ubicaciones)[static_cast<std::size_t>(i)])) return;
    // Banners run on the object that was asked; the other two kinds run on the registered
    // controller, which may be null and is then reported as a missing placement.
    siguienteEnCascada(tipo, i, tipo.deClase ? publiController : this);
}

// Answers whether an interstitial may be asked for now, and if so restarts the clock. A refusal
// changes nothing, so the wait is still measured from the last request that passed.
bool PubliController::pasaElRitmo(const QorUbicacion& ubicacion) {
    const int now = Time_now();
    // Differences in 64 bits: the two ends of the 32-bit clock are 2^32 apart.
    const std::int64_t since = static_cast<std::int64_t>(now) - tiempo_ultimo_inter;
    // The clock still at its start (no request has passed in this run, or only
    // ClickMoreApps, which puts it back): the request passes whatever the gap,
    // even one longer than the seconds since 1970.
    const bool primera = tiempo_ultimo_inter == 0;

    if (ubicacion.ignorarTiempos) {
        // Such a placement passes at any time but still restarts the clock, so ordinary placements
        // wait their full gap after it. It uses up none of the per-showing gaps.
        tiempo_ultimo_inter = now;
    } else if (indice_tiempos_entre_inters < static_cast<int>(tiempos_entre_inters.size())) {
        const int gap = tiempos_entre_inters[static_cast<std::size_t>(indice_tiempos_entre_inters)];
        // The gap must be exceeded, not just reached: with the clock at 1000 and a gap of 30, a
        // request at 1030 is refused and one at 1031 passes.
        if (!primera && since <= gap) return false;
        // Each passing request uses up one gap. With gaps {30, 60} and a general gap of 90, the
        // first request passes at once, the second must wait more than 60 seconds and later ones
        // more than 90.
        ++indice_tiempos_entre_inters;
        tiempo_ultimo_inter = now;
    } else {
        if (!primera && since <= tiempoEntreInterstitials) return false;
        tiempo_ultimo_inter = now;
    }
    return true;
}

// Tries one network for placement i and moves the position on. With the order {"Admob",
// "Facebook"}, the first call asks Admob, the second Facebook, and the third finds position 2 at
// the end and stops. Returning to the start is left to pedirAnuncio.
void PubliController::siguienteEnCascada(const TipoAnuncio& tipo, int i, PubliController* self) {
    std::size_t count = 0;
    if (self) {
        // The shortest table sets the limit, since all are read with the same index. A null self
        // leaves the count at 0, so any index fails the check below.
        count = std::min((self->*tipo.ordenes).size(), tipo.indices->size());
        if (tipo.deClase) count = std::min(count, tipo.ubicaciones->size());
    }
    if (!valid(i, count)) {
        logError(noExiste(tipo.palabra, i));
        return;
    }
    const auto at = static_cast<std::size_t>(i);
    // Moved on before the network is called: if its show call fails at once and asks for the next
    // step from inside, that nested step must find the following network and not this one again.
    const auto k = static_cast<std::size_t>((*tipo.indices)[at]++);
    const std::vector<std::string>& orden = (self->*tipo.ordenes)[at];
    if (orden.size() <= k) {
        logInfo(std::string("La cascada ha terminado sin poder cargar ningún ") + tipo.palabra);
        return;
    }
    std::string key = orden[k];
    if (tipo.deClase) {
        // The key comes from the placement's own order, the same array as the
        // order table's wherever the reply was applied whole.
        const std::vector<std::string>& propia = (*tipo.ubicaciones)[at].orden;
        // Should the placement's own order be shorter, the name from the order table stands.
        if (k < propia.size()) key = propia[k];
    }
    if (QorControladorRedParent* c = getControladorRed(key)) {
        logInfo(tipo.lanzando + c->red);
        (c->*tipo.mostrar)(i);
    } else {
        logError("No hay controlador para la red " + orden[k]);
    }
}

// ---- banners ---------------------------------------------------------------------------

void PubliController::cargarBanner(int i) { pedirAnuncio(kBanners, i); }

// Goes on from the stored position without a reset, which is what separates it from cargarBanner.
void PubliController::cargarSiguienteBanner(int i) { siguienteEnCascada(kBanners, i, this); }

void PubliController::OcultarBanners() {
    // No table means that no controller has been set up from it, so there is no banner to hide.
    if (!manejadoresRedes) return;
    // The first failing controller ends the walk; the ones after it keep their banners.
    for (const auto& entry : *manejadoresRedes) {
        // The locked pointer keeps the controller alive for the length of the call.
        std::shared_ptr<QorControladorRedParent> c = entry.lock();
        if (!c) return;
        try {
            c->ocultarBanner();
        } catch (...) {
            return;
        }
    }
}

// ---- interstitials -------------------------------------------------------------------------

void PubliController::cargarInter(int i) {
    if (!publiController) {
        logError("aaa PubliController-300: No hay PubliController para cargar el inter " +
                 std::to_string(i));
        return;
    }
    // Forwarded to the registered controller so that its gap settings and its place in the list of
    // gaps are used, whichever object the call came from.
    publiController->mostrarInter(i);
}

// Uses the gap settings of the object it is called on, whereas the clock it compares with is
// class-wide.
void PubliController::mostrarInter(int i) { pedirAnuncio(kInters, i); }

void PubliController::ClickMoreApps(int i) {
    // The request is paced like any other, but the clock is put back afterwards, so an
    // interstitial opened by this button does not delay the next one. With the clock at 5000, a
    // click at 5200 that passes sets it to 5200, and the last line returns it to 5000.
    const int remembered = tiempo_ultimo_inter;
    cargarInter(i);
    tiempo_ultimo_inter = remembered;
}

void PubliController::cargarSiguienteInter(int i) {
    siguienteEnCascada(kInters, i, publiController);
}

// ---- rewarded videos --------------------------------------------------------------------------

void PubliController::cargarIncentivado() {
    logInfo("aaa PubliController-80: Cargando incentivados");
    const std::string error =
        "aaa PubliController-91: Error en Controladores Redes, no se puede cargar el Incentivado. ";
    // Asks all controllers to load a rewarded video, with no placement and no waterfall involved.
    // A missing or failing one is logged and the walk goes on, unlike in OcultarBanners, where it
    // stops.
    for (std::size_t i = 0; i < controladoresRedes.size(); ++i) {
        std::shared_ptr<QorControladorRedParent> c;
        // The object list and the table may differ in length, or the table may not exist yet, so
        // both are checked before indexing.
        if (manejadoresRedes && i < manejadoresRedes->size()) c = (*manejadoresRedes)[i].lock();
        if (!c) {
            logError(error + (manejadoresRedes
                                  ? "La entrada " + std::to_string(i) + " está vacía"
                                  : std::string("La tabla de controladores aún no existe")));
            continue;
        }
        try {
            c->cargarIncentivado();
        } catch (const std::exception& e) {
            logError(error + e.what());
        } catch (...) {
            logError(error + "error desconocido");
        }
    }
}

void PubliController::mostrarIncentivado(int i) { pedirAnuncio(kIncentivados, i); }

// Takes its orders from the registered controller; without one, the step logs that the placement
// does not exist.
void PubliController::cargarSiguienteIncentivado(int i) {
    siguienteEnCascada(kIncentivados, i, publiController);
}

// ---- scene loads
// ---------------------------------------------------------------------------------

void PubliController::OnSceneLoaded(const std::string& scene) {
    // Hidden first, since a banner from the previous scene would otherwise stay over one that
    // should have none. The request for a new banner has to follow, or it would be hidden as well.
    OcultarBanners();
    // The list names the scenes that get banners, while the next one names those without
    // interstitials: an empty first list means no banners, an empty second one an interstitial
    // request in every named scene.
    if (escenasConBanners.find(scene) != std::string::npos) cargarBanner(0);
    if (escenasSinInters.find(scene) == std::string::npos) cargarInter(0);
}

// ---- events
// ----------------------------------------------------------------------------------------

void PubliController::InterstitialOpened(const std::string& red) {
    logInfo("aaa PubliController-330: InterstitialOpened " + red);
    InterstitialEventArgs args;
    args.setRed(red);
    // Passes the network's name on to the subscribers, among them CoinsController::interAbierto.
    // The record lives on the stack, so a listener that needs it later must copy it.
    OnInterstitialOpened.invoke("OnInterstitialOpened", *this, args);
}

void PubliController::InterstitialCerrado(const std::string& red) {
    logInfo("aaa PubliController-340: InterstitialCerrado " + red);
    InterstitialEventArgs args;
    args.setRed(red);
    OnInterstitialClosed.invoke("OnInterstitialClosed", *this, args);
}

void PubliController::IncentivadoCargado(const std::string& red) {
    logInfo("aaa PubliController-350: IncentivadoCargado " + red);
    IncentivadoEventArgs args;
    args.setRed(red);
    // This is what makes CoinsController show its reward button.
    OnIncentivadoCargado.invoke("OnIncentivadoCargado", *this, args);
}

void PubliController::RecompensaIncentivado(const std::string& red) {
    IncentivadoEventArgs args;
    args.setRed(red);
    // Listeners run before the log line below, so in the log the coin counter's own message comes
    // first.
    DarRecompensaIncentivado.invoke("DarRecompensaIncentivado", *this, args);
    logInfo("aaa PubliController-360: RecompensaIncentivado " + red);
}

// ---- clock
// -------------------------------------------------------------------------------------------

int PubliController::Time_now() {
    const std::int64_t seconds = segundosUtcAhora();
    // Held at the ends of the int range instead of wrapping: 3,000,000,000 seconds would be
    // returned as 2,147,483,647.
    const int now = static_cast<int>(std::clamp<std::int64_t>(
        seconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // Logged before pasaElRitmo moves the clock, so the figure is the wait the decision is based
    // on. While the clock is 0 it is simply the seconds since 1970.
    logInfo("aaa PubliController-370: Segundos desde el último inter: " +
            std::to_string(static_cast<std::int64_t>(now) - tiempo_ultimo_inter));
    return now;
}

}  // namespace bc
