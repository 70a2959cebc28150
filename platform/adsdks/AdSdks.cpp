/*
 * Builds the three sandbox ad SDKs from the settings and publishes them in the engine's services
 * under their interface types. Both install functions go through one helper and differ only in the
 * timing and in whether a full-screen ad takes the taps. The returned AdSdks owns the SDKs while
 * the services get plain pointers, so its destructor must withdraw them before they are freed.
 */
#include "platform/adsdks/AdSdks.h"

#include "platform/admob/FakeAdmobSdk.h"
#include "platform/audiencenetwork/FakeAudienceNetworkSdk.h"
#include "platform/engine/Engine.h"
#include "platform/settings/Settings.h"
#include "platform/vendorads/FakeVendorAdsSdk.h"

namespace bc {

AdSdks::AdSdks(Engine& engine) : engine_(engine) {}

AdSdks::~AdSdks() {
    Services& s = engine_.services();
    // Compared first, because a later install may have put its own SDK in this place; that entry
    // must stay.
    if (s.find<AdmobSdk>() == admob.get()) s.set<AdmobSdk>(nullptr);
    if (s.find<AudienceNetworkSdk>() == audienceNetwork.get()) s.set<AudienceNetworkSdk>(nullptr);
    if (s.find<VendorAdsSdk>() == vendorAds.get()) s.set<VendorAdsSdk>(nullptr);
}

AdSandbox& AdSdks::admobSandbox() {
    return admob->sandbox();
}
AdSandbox& AdSdks::audienceNetworkSandbox() {
    return audienceNetwork->sandbox();
}
AdSandbox& AdSdks::vendorAdsSandbox() {
    return vendorAds->sandbox();
}

namespace {

SandboxScript scriptFrom(Engine& engine, const std::string& key, const std::string& text) {
    SandboxScript script;
    for (const std::string& e : applyScriptText(script, text))
        engine.log().error("Ad sandbox: setting " + key + ": " + e);
    return script;
}

std::unique_ptr<AdSdks> install(Engine& engine, const Settings& settings, SandboxTiming timing,
                                bool fullScreenTakesTaps) {
    auto sdks = std::make_unique<AdSdks>(engine);
    auto options = [&](const char* key, const std::string& text, std::uint32_t seed) {
        // The network name is left empty for the SDK to fill in, as the Audience Network one does.
        // Each network has a fixed seed of its own.
        return SandboxOptions{"", timing, seed, scriptFrom(engine, key, text), fullScreenTakesTaps};
    };
    sdks->admob = std::make_unique<SandboxAdmobSdk>(
        engine, options("admob_sandbox", settings.admobSandbox, 1));
    sdks->audienceNetwork = std::make_unique<SandboxAudienceNetworkSdk>(
        engine, options("facebook_sandbox", settings.facebookSandbox, 2));
    sdks->vendorAds = std::make_unique<SandboxVendorAdsSdk>(
        engine, options("ludora_sandbox", settings.ludoraSandbox, 3));
    Services& s = engine.services();
    // The interface type is named explicitly because the destructor looks the entries up by it.
    s.set<AdmobSdk>(sdks->admob.get());
    s.set<AudienceNetworkSdk>(sdks->audienceNetwork.get());
    s.set<VendorAdsSdk>(sdks->vendorAds.get());
    return sdks;
}

}  // namespace

std::unique_ptr<AdSdks> installFakeAdSdks(Engine& engine, const Settings& settings) {
    return install(engine, settings, SandboxTiming::Inline, false);
}

std::unique_ptr<AdSdks> installSandboxAdSdks(Engine& engine, const Settings& settings,
                                             SandboxTiming timing, bool fullScreenTakesTaps) {
    return install(engine, settings, timing, fullScreenTakesTaps);
}

}  // namespace bc
