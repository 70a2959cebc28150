/*
 * Reads the arguments, sets up one headless host and drives it through a fixed tour of scenes,
 * then prints the text gathered along the way. Arguments are settled before the host is built, so
 * a usage mistake starts nothing. Settings, sandbox scripts and the consent answer all go in
 * before the first scene loads, because start-up already runs with them. The tour depends on the
 * configuration having arrived, while the report is printed either way.
 */
#include "hosts/cli/AdsReportCommand.h"

#include <charconv>
#include <ostream>

#include "ads/InformeMediacion.h"
#include "ads/PubliController.h"
#include "app/AppScenes.h"
#include "common/SceneNames.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/settings/SettingsLoader.h"

namespace bc {

namespace {

constexpr const char* kUsage =
    "usage: bailacaras ads-report [--seconds N] [--consent GDPR_ACEPTADO] [settings flags]";

// Edits a copy of the sandbox's current script and stores it back, so the text is applied on top
// of what was already there.
void applyScript(AdSandbox& sandbox, const std::string& text) {
    SandboxScript script = sandbox.script();
    applyScriptText(script, text);  // the host has logged what does not read
    sandbox.setScript(script);
}

}  // namespace

int runAdsReportCommand(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
    SettingsSources sources;
    sources.args = args;
    LoadedSettings loaded = loadSettings(sources);
    for (const std::string& e : loaded.errors) err << "ads-report: " << e << "\n";
    double seconds = 3;
    int consent = -1;  // the stored answer of the consent popup; -1: never asked
    for (std::size_t i = 0; i < loaded.otherArgs.size(); ++i) {
        const std::string& a = loaded.otherArgs[i];
        if (a == "-h" || a == "--help") {
            out << kUsage << "\n";
            return 0;
        }
        // A good value leaves through `continue`; a bad or absent one falls through to the error
        // below. `a` still refers to the option after `i` moves on, so `--seconds 0` is reported
        // as '--seconds'.
        if (a == "--seconds" && i + 1 < loaded.otherArgs.size()) {
            const std::string& v = loaded.otherArgs[++i];
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
            // The whole word must be read: "5s" stops at the 's' and is refused. 600 passes, 601
            // does not, and "nan" fails both comparisons.
            if (ec == std::errc() && end == v.data() + v.size() && seconds > 0 && seconds <= 600)
                continue;
        }
        if (a == "--consent" && i + 1 < loaded.otherArgs.size()) {
            const std::string& v = loaded.otherArgs[++i];
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), consent);
            if (ec == std::errc() && end == v.data() + v.size() && consent >= 0) continue;
        }
        err << "ads-report: unexpected argument '" << a << "'\n" << kUsage << "\n";
        return 2;
    }
    // Tested after the loop, so --help still works with bad settings and unexpected arguments are
    // reported too.
    if (!loaded.ok()) return 2;

    HeadlessOptions options;
    options.render = false;
    options.sandboxAdServer = loaded.settings.adServerBaseUrl.empty();
    options.realHttp = true;
    options.adSdkTiming = SandboxTiming::Stepped;
    HeadlessHost host(options);
    // The given settings, on the sandbox server's addresses when it runs.
    const Settings served = host.settings();
    // This overwrites every field, so the addresses the host had filled in must be copied
    // beforehand and put back below.
    host.settings() = loaded.settings;
    if (options.sandboxAdServer) {
        host.settings().adServerBaseUrl = served.adServerBaseUrl;
        host.settings().analyticsServerBaseUrl = served.analyticsServerBaseUrl;
        host.settings().houseAdPagesBaseUrl = served.houseAdPagesBaseUrl;
    }
    applyScript(host.adSdks().admobSandbox(), loaded.settings.admobSandbox);
    applyScript(host.adSdks().audienceNetworkSandbox(), loaded.settings.facebookSandbox);
    applyScript(host.adSdks().vendorAdsSandbox(), loaded.settings.ludoraSandbox);

    if (consent >= 0) host.prefs().setInt("GDPR_Aceptado", consent);

    registerAppScenes(host.engine());
    host.loadScene(escenas::kInicio);
    const bool configured =
        host.runUntil([] { return PubliController::manejadoresRedes.has_value(); }, 15);
    if (configured) {
        host.runFor(1);
        // A scene with a banner and an interstitial, then the splash menu's banner.
        host.engine().loadScene(escenas::kElegirEscena);
        host.runFor(seconds);
        host.engine().loadScene(escenas::kSplash);
        host.runFor(seconds);
        if (PubliController* publi = PubliController::publiController) {
            // The rewarded video gets `seconds` to load before it is shown. With the default 3,
            // the tour takes 1 + 4 x 3 = 13 seconds of host time.
            publi->cargarIncentivado();
            host.runFor(seconds);
            publi->mostrarIncentivado(0);
            host.runFor(seconds);
        }
    }
    out << InformeMediacion::texto();
    return configured ? 0 : 1;
}

}  // namespace bc
