#pragma once
// Registers the installation with the analytics server, once: every time the
// component starts, until the server has answered "recibido" to one request.
// It also reads the device identity once per run into class-wide fields (the
// house ads and the consent popup read them), starts the social SDK and
// reports the app's activation to it, and maps the system language to the
// two-letter code the consent popup checks.
//
// The class-wide fields belong to the instance that read the device data; they
// go back to their first values when that instance is destroyed, so a new
// engine run starts clean. Everything runs on the main thread.

#include <string>
#include <string_view>

#include "platform/device/SystemLanguage.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace bc {

class QorAnaliticaController : public Component {
  public:
    // ---- scene settings --------------------------------------------------------
    int AppID = 0;                  // the app's number in the maker's catalogue
    std::string VersionCode = "1";  // the app's version as the maker's servers know it
    std::string productName;        // the app's product name; `app_name` drops its spaces

    // ---- class-wide device identity, first values until the device is read ----
    static int IDApp;
    static std::string Version;
    static std::string app_name;
    static std::string plataforma;  // "-", then "Android"
    static std::string pais;        // as the default locale gives it; may be empty
    static std::string idioma;
    static std::string id_telefono;  // the device id: an identifier of the person's device

    // Reads the device data into the class-wide fields. False, logged, when the
    // bridge cannot answer: the fields read so far keep their values.
    bool inicializarDatos();
    // Sends the registration and stores "registrada" = 1 once it is acknowledged.
    Routine nuevaInstalacion();
    // The address of the registration, every value percent-encoded. With
    // `paraLog` the device id is shortened to its last four characters.
    std::string urlRegistro(std::string_view baseUrl, bool paraLog = false) const;

    // The two-letter upper-case code of the running engine's system language.
    static std::string Get2LetterISOCodeFromSystemLanguage();
    static std::string Get2LetterISOCodeFromSystemLanguage(SystemLanguage language);
    // An app event with value to sum 1 and no parameters, to the social SDK.
    static void RegistrarEventoFacebookAnalytics(const std::string& nombre_evento);

    // Social SDK callbacks.
    void InitCallback();
    void OnHideLudora(bool isGameShown);  // the app's time stands still while hidden

    // The device id as logged: "…" and its last four characters.
    static std::string idAbreviado(std::string_view id);
    static bool datosLeidos() { return inicializada; }
    static void reiniciarEstadoDeClase();

    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    static bool inicializada;
    static const QorAnaliticaController* lector;  // the instance that read the data
};

}  // namespace bc
