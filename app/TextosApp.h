#pragma once
// The app's own names by language (Spanish on a Spanish device, else English):
// its name, as the window's title and the logo read it, and each dance's, as
// its button on the dance choice and its scene's title read it.

#include <string_view>

#include "platform/device/SystemLanguage.h"

namespace bc {

std::string_view nombreApp(SystemLanguage idioma);
// Dance n, 1 to 8; any other number is "Ritmo de la noche".
std::string_view nombreBaile(SystemLanguage idioma, int n);

}  // namespace bc
