#pragma once
// The app's scenes by name, as the navigation buttons load them.

#include <string_view>

namespace bc::escenas {

inline constexpr std::string_view kInicio = "0_Inicio";  // start-up: initScript and the survivors
inline constexpr std::string_view kSplash = "0_Splash";
inline constexpr std::string_view kPonerCaras = "0_PonerCaras";
inline constexpr std::string_view kElegirEscena = "0_2_ElegirEscena";
inline constexpr std::string_view kRitmoDeLaNoche = "1 Ritmo de la noche";
inline constexpr std::string_view kMenu = "Menu";
inline constexpr std::string_view kMainScene = "MainScene";

// The scene of dance `n` ("1-Piano" ... "8-Amor Navidad"); empty outside 1 to 8.
std::string_view escenaBaile(int n);

}  // namespace bc::escenas
