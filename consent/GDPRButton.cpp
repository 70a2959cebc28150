/*
 * Switches its object off at start when the device's country is not on the popup's list.
 */
#include "consent/GDPRButton.h"

#include "consent/QorGDPRPopup.h"
#include "platform/engine/GameObject.h"

namespace bc {

void GDPRButton::start() {
    if (!QorGDPRPopup::isEurope()) gameObject().setActive(false);
}

}  // namespace bc
