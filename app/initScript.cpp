#include "app/initScript.h"

#include <cstdint>
#include <string>

#include "common/SceneNames.h"
#include "common/StoredEntries.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/Engine.h"
#include "platform/files/FileSystem.h"
#include "platform/files/RecordedVideos.h"
#include "platform/prefs/PreferenceStore.h"

namespace bc {

int calidadMaximaPara(const DeviceInfo& device) {
    // 64 bits: a reported frequency times the core count must not wrap.
    const std::int64_t potencia = static_cast<std::int64_t>(device.processorCount()) *
                                  static_cast<std::int64_t>(device.processorFrequencyMHz());
    const int memoriaGrafica = device.graphicsMemorySizeMB();
    if (memoriaGrafica < 1024 || potencia <= 12000) return 360;
    if (device.systemMemorySizeMB() <= 3000 || memoriaGrafica <= 1024) return 480;
    return 540;
}

void initScript::start() {
    Engine& e = engine();
    // Each step is contained: whatever fails, the splash menu still loads.
    e.guarded("initScript start-up", [&e] {
        Services& services = e.services();
        PreferenceStore& prefs = services.get<PreferenceStore>();
        const DeviceInfo& device = services.get<DeviceInfo>();

        // The values of one launch: the previous launch's face is never reused.
        prefs.setInt(claves::kPersonaje1, 1);
        prefs.setInt(claves::kPersonaje2, 2);
        prefs.setInt(claves::kMaterialCara1, 0);
        prefs.setInt(claves::kMaterialCara2, 0);
        prefs.setInt(claves::kNumCharacters, 1);
        prefs.setInt(claves::kPjActivo, 1);
        prefs.flush();

        // A square screen counts as portrait.
        prefs.setInt(claves::kLandscape, device.screenWidth() > device.screenHeight() ? 1 : 0);
        prefs.flush();

        prefs.setInt(claves::kCalidadMaxima, calidadMaximaPara(device));
        prefs.flush();

        // A video still marked when the app was closed. The flag is cleared
        // first, so a deletion that fails is not tried at every launch.
        if (prefs.getInt(claves::kBorrar, 0) == 1) {
            prefs.setInt(claves::kBorrar, 0);
            prefs.flush();
            deleteRecordedVideo(services.get<FileSystem>(),
                                prefs.getString(claves::kBorrarRuta, "0"));
        }
    });
    e.loadScene(escenas::kSplash);
}

}  // namespace bc
