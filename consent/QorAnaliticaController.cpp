/*
 * Reads the device's identity into class-wide fields and registers the installation over HTTP.
 * awake() deals with the social SDK alone; start() reads the device data unless an earlier
 * instance already has, and then starts the registration routine if no acknowledgement is stored.
 * The routine builds the address from those fields, waits for the reply and stores the flag that
 * stops later starts from sending again. Services are looked up at each use and may be absent, so
 * the callers test for null. The instance that read the data resets the shared fields when it is
 * destroyed.
 */
#include "consent/QorAnaliticaController.h"

#include <array>
#include <exception>
#include <memory>

#include "common/StoredEntries.h"
#include "platform/android/AndroidBridge.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/Engine.h"
#include "platform/http/HttpClient.h"
#include "platform/http/UrlQuery.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/settings/Settings.h"
#include "platform/social/SocialSdk.h"

namespace bc {

int QorAnaliticaController::IDApp = 0;
std::string QorAnaliticaController::Version = "1";
std::string QorAnaliticaController::app_name;
std::string QorAnaliticaController::plataforma = "-";
std::string QorAnaliticaController::pais = "00";
std::string QorAnaliticaController::idioma = "00";
std::string QorAnaliticaController::id_telefono;
bool QorAnaliticaController::inicializada = false;
const QorAnaliticaController* QorAnaliticaController::lector = nullptr;

void QorAnaliticaController::reiniciarEstadoDeClase() {
    IDApp = 0;
    Version = "1";
    app_name.clear();
    plataforma = "-";
    pais = "00";
    idioma = "00";
    id_telefono.clear();
    inicializada = false;
    lector = nullptr;
}

namespace {

template <class T>
T* service() {
    Engine* engine = Engine::current();
    return engine ? engine->services().find<T>() : nullptr;
}

// The reply is one word; anything much longer is no acknowledgement.
constexpr std::size_t kMaxReplyBytes = 4096;

}  // namespace

// ---- social SDK -------------------------------------------------------------------

void QorAnaliticaController::awake() {
    SocialSdk* fb = service<SocialSdk>();
    if (!fb) {
        logWarning("aaa QorAnalyticaController-30: no hay SDK social");
        return;
    }
    // An SDK that is already running only needs the activation; otherwise InitCallback reports it
    // once initialisation ends.
    if (fb->isInitialized()) {
        fb->activateApp();
        return;
    }
    // The callbacks hold a weak handle, so one that arrives after this component is gone does
    // nothing.
    std::weak_ptr<QorAnaliticaController> self = handle<QorAnaliticaController>();
    fb->init(
        [self] {
            if (auto c = self.lock()) c->InitCallback();
        },
        [self](bool isGameShown) {
            if (auto c = self.lock()) c->OnHideLudora(isGameShown);
        });
}

void QorAnaliticaController::InitCallback() {
    SocialSdk* fb = service<SocialSdk>();
    if (fb && fb->isInitialized())
        fb->activateApp();
    else
        logWarning("Failed to Initialize the Facebook SDK");
}

void QorAnaliticaController::OnHideLudora(bool isGameShown) {
    // A scale of 0 stops the app's time while it is hidden, and 1 restores normal speed.
    engine().time().setTimeScale(isGameShown ? 1.0f : 0.0f);
}

void QorAnaliticaController::RegistrarEventoFacebookAnalytics(const std::string& nombre_evento) {
    if (SocialSdk* fb = service<SocialSdk>()) fb->logAppEvent(nombre_evento, 1.0f, {});
}

// ---- start: device data, then the registration ------------------------------------

void QorAnaliticaController::start() {
    // A failed read also skips the registration, which would otherwise go out without a full
    // identity. The next component to start tries the read again.
    if (!inicializada && !inicializarDatos()) return;
    const PreferenceStore* prefs = service<PreferenceStore>();
    // A missing store counts as not registered, so the request is sent.
    if (!prefs || prefs->getInt(claves::kRegistrada, 0) <= 0) startRoutine(nuevaInstalacion());
}

void QorAnaliticaController::onDestroy() {
    // Other instances leave the fields alone, because the data they share came from the reader.
    if (lector == this) reiniciarEstadoDeClase();
}

std::string QorAnaliticaController::idAbreviado(std::string_view id) {
    // An id ending in "89ab" becomes "…89ab". The length test keeps substr within range: an id of
    // four characters or fewer is kept whole.
    return "…" + std::string(id.substr(id.size() > 4 ? id.size() - 4 : 0));
}

bool QorAnaliticaController::inicializarDatos() {
    // Copied before the bridge is asked, so both are set even when the device read fails.
    IDApp = AppID;
    Version = VersionCode;
    try {
        const AndroidBridge* bridge = service<AndroidBridge>();
        // Thrown so that a missing bridge takes the same path as a bridge error: one log entry and
        // false.
        if (!bridge) throw AndroidBridgeError("no hay puente a Android");
        id_telefono = bridge->secureSetting("android_id");
        // The id identifies the person's device: the log keeps only its end.
        logInfo("aaa QorAnalyticaController-52: id_telefono " + idAbreviado(id_telefono));
        app_name.clear();
        for (char c : productName) {
            if (c != ' ') app_name += c;
        }
        plataforma = "Android";
        // Set before the locale is asked for, so a failure there leaves "00" in both fields.
        pais = "00";
        idioma = "00";
        const JavaLocale locale = bridge->defaultLocale();
        pais = locale.country;
        idioma = locale.language;
    } catch (const std::exception& e) {
        logError(std::string("aaa QorAnalyticaController-70: no se pudieron leer los datos del "
                             "dispositivo: ") +
                 e.what());
        return false;
    }
    // Reached only after every read has succeeded; until then a later start may repeat the whole
    // read.
    inicializada = true;
    lector = this;
    return true;
}

std::string QorAnaliticaController::urlRegistro(std::string_view baseUrl, bool paraLog) const {
    std::string url(baseUrl);
    // Adds the separator only where it is missing, so a base address works with or without its
    // final slash.
    if (!url.empty() && url.back() != '/') url += '/';
    url += "analytic-recieve";
    // Values are percent-encoded: a product name or version holding "&" or "#"
    // cannot add parameters or cut the address.
    url += UrlQuery()
               .add("i", AppID)
               .add("n", app_name)
               .add("p", plataforma)
               .add("c", pais)
               .add("l", idioma)
               .add("d", paraLog ? idAbreviado(id_telefono) : id_telefono)
               .add("v", VersionCode)
               .str();
    return url;
}

Routine QorAnaliticaController::nuevaInstalacion() {
    HttpClient* http = service<HttpClient>();
    const Settings* settings = service<Settings>();
    // Without settings the base is empty, which the next test treats like an address that was not
    // configured.
    const std::string base = settings ? settings->analyticsServerBaseUrl : std::string();
    if (!http || base.empty()) {
        logError(std::string("aaa  QorAnalyticaController-106:") +
                 (http ? "no hay dirección del servidor de analítica" : "no hay cliente HTTP"));
        co_return;
    }
    // The logged address carries the shortened id; the one sent below carries the full id.
    logInfo("aaa QorAnalyticaController-95: " + urlRegistro(base, true));
    std::shared_ptr<HttpRequest> request =
        http->get(urlRegistro(base), {.maxBodyBytes = kMaxReplyBytes});
    // The routine pauses here until the request is done; error() and text() are read only
    // afterwards.
    co_await waitDone(request);
    // This exit, like the others before the store is written, leaves "registrada" as it was, so
    // the next start sends the registration again.
    if (request->failed()) {
        logError("aaa  QorAnalyticaController-106:" + request->error());
        co_return;
    }
    const std::string body = request->text();
    // The whole body must match: "recibido" followed by a line break is not an acknowledgement.
    if (body != "recibido") {
        logWarning("aaa QorAnalyticaController-118: instalación NO registrada: " + body);
        co_return;
    }
    if (PreferenceStore* prefs = service<PreferenceStore>()) {
        prefs->setInt(claves::kRegistrada, 1);
        // Flushed at once rather than left for a later write, since losing the entry would cause a
        // second registration.
        prefs->flush();
    }
    logInfo("aaa  QorAnalyticaController-114: instalación registrada");
}

// ---- system language ----------------------------------------------------------------

std::string QorAnaliticaController::Get2LetterISOCodeFromSystemLanguage(SystemLanguage language) {
    // By the engine's values, 0 (Afrikaans) to 39 (Vietnamese); the older codes
    // "BY", "IW" and "IN" are those the servers know.
    static constexpr std::array<const char*, 40> kCodigos = {
        "AF", "AR", "EU", "BY", "BG", "CA", "ZH", "CS", "DA", "NL", "EN", "ET", "FO", "FI",
        "FR", "DE", "EL", "IW", "HU", "IS", "IN", "IT", "JA", "KO", "LV", "LT", "NO", "PL",
        "PT", "RO", "RU", "SH", "SK", "SL", "ES", "SV", "TH", "TR", "UK", "VI",
    };
    const int value = static_cast<int>(language);
    // The value is the index: 0 gives "AF" and 39 gives "VI". Anything outside the table gives
    // "EN".
    return value >= 0 && value < static_cast<int>(kCodigos.size()) ? kCodigos[value] : "EN";
}

std::string QorAnaliticaController::Get2LetterISOCodeFromSystemLanguage() {
    // Without a device service the language is taken as Unknown.
    const DeviceInfo* device = service<DeviceInfo>();
    return Get2LetterISOCodeFromSystemLanguage(device ? device->systemLanguage()
                                                      : SystemLanguage::Unknown);
}

}  // namespace bc
