#pragma once
// The app's identity as the house ads send it: the app's own id in the
// maker's catalogue, its version and the device id. The install-analytics
// controller publishes them; until it does, these defaults are sent.

#include <string>

namespace bc {

struct IdentidadApp {
    int IDApp = 0;
    std::string Version = "1";
    std::string id_telefono;
};

}  // namespace bc
