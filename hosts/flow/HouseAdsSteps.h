#pragma once
// House ads (flows 60-69): the ad requests a flow makes as the screens' ad
// buttons would, through the mediation controller and the house network's
// controller of the running app.

#include <string>

#include "hosts/flow/Flow.h"

namespace bc {

// False, with the reason, when the app has no controller to ask.
bool requestHouseAd(const RequestAd& request, std::string& why);

}  // namespace bc
