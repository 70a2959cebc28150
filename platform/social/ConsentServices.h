#pragma once
// The platform services of the install analytics, the social SDK and the
// Android bridge, installed together: one call per host, fakes or desktop.
//
//   installConsentFakes(engine.services());
//   installConsentDesktop(engine.services(), engine.mainThread(), settings, dataFolder);

#include <string>

namespace bc {

class Services;
class MainThreadQueue;
struct Settings;

// FakeSocialSdk and FakeAndroidBridge, owned by `services`.
void installConsentFakes(Services& services);

// SandboxSocialSdk (its events in "<dataFolder>/social-events.tsv") and
// DesktopAndroidBridge (the device id keyed by `settings.deviceIdKey`), owned
// by `services`. The SDK posts to `mainThread`: the services go before it.
void installConsentDesktop(Services& services, MainThreadQueue& mainThread,
                           const Settings& settings, const std::string& dataFolder);

}  // namespace bc
