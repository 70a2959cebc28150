#pragma once
// One translation of the rate-us dialog, set in the scene.

#include <string>

#include "platform/device/SystemLanguage.h"

namespace bc {

struct LanguageText {
    SystemLanguage Lang = SystemLanguage::English;  // the device language it is for
    std::string Tittle;                             // dialog title
    std::string Description;                        // the question
    std::string Cancel;
    std::string Send;
    std::string Mssg1star, Mssg2star, Mssg3star, Mssg4star, Mssg5star;  // thank-you messages
};

}  // namespace bc
