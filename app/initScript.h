#pragma once
// The start-up scene's component. When it starts it resets the per-launch
// entries of the preference store, records the orientation, fixes the largest
// video size by the device's class, deletes the video a previous launch left
// marked for deletion (only ever a recording in the app's own folder), and
// loads the splash menu — that last step in every case.

#include "platform/engine/Component.h"

namespace bc {

class DeviceInfo;

class initScript : public Component {
  public:
    void start() override;
};

// "CalidadMaxima" for a device: 360 for slow processors or under 1024 MB of
// graphics memory, 480 for up to 3000 MB of system memory or exactly 1024 MB
// of graphics memory, else 540.
int calidadMaximaPara(const DeviceInfo& device);

}  // namespace bc
