#pragma once
// Every platform service as its fake: deterministic, in memory, on the
// engine's simulated time. What the headless and flow hosts run on; a host
// then replaces single services where it must (a real database, real HTTP).
//
//   Services kit;                          // owns what is put in it
//   installFakesKit(kit, engine, {.screenWidth = 540, .screenHeight = 960});
//   kit.own<HttpClient>(std::make_unique<CurlHttpClient>());   // an override
//   engine.services().useAll(kit);
//   FakeDeviceInfo* device = fakeIn<FakeDeviceInfo, DeviceInfo>(kit);
//
// The parts that hook into the engine (Input, EventSystem, a renderer as the
// Screen) are the host's own: they must go before the engine does. The fakes
// kit still puts in a Screen, a black picture, for hosts that draw nothing.

#include <cstdint>
#include <string>

#include "platform/core/Services.h"

namespace bc {

class Engine;

struct FakesKitOptions {
    int screenWidth = 540;  // the fake device's screen and the blank Screen
    int screenHeight = 960;
    std::uint32_t randomSeed = 1;
    std::string assetsFolder;  // the memory file system's read-only assets
    std::string wallClockUtc = "2026-06-15 12:00";
};

// Puts every fake into `kit`, owned by it. Some read `engine` (its simulated
// time, its main-thread queue): none is used once the engine is gone.
void installFakesKit(Services& kit, Engine& engine, const FakesKitOptions& options);

// The fake in `kit` for interface I, or nullptr when the service is another
// implementation (a host replaced it) or missing.
template <class Fake, class I>
Fake* fakeIn(const Services& kit) {
    return dynamic_cast<Fake*>(kit.find<I>());
}

}  // namespace bc
