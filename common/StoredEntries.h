#pragma once
// Every entry the app keeps in the preference store. Integers unless marked
// text; each reader names its own default where it reads. Who writes and
// reads each one:
//
//   personaje1, personaje2,      1, 2, 1, 1 written at every launch; read by nobody
//   numCharacters, pjActivo
//   materialCaraInicializada1    0 at launch, 1 once the face is in the face material;
//                                read by the photo scene's next step, the preview and
//                                the face-carrying characters [0]
//   materialCaraInicializada2    0 at launch, nothing writes 1; two-face next step [0]
//   Landscape                    1 for a screen wider than tall at launch; recorder [0]
//   CalidadMaxima                360, 480 or 540 at launch; recorder [360]
//   borrar                       a recorded video waits to be deleted: start-up, back
//                                button [0]
//   borrarRuta (text)            that video's path; start-up, back button ["0"]
//   baile                        the chosen dance, 1 to 8: navigation [1], stage [0],
//                                recorder [1]
//   marco                        the chosen frame, from 1: stage [1]
//   stopLoading                  stop the "Loading" dots: dots routine [0]
//   imagesPath (text)            the last photo path; read by nobody
//   NumToAsk, NumTimesShared     shares between rate-us prompts, and since the last:
//                                share button [2], [0]
//   IsRated                      1 once the user sent a rating: share button [0]
//   RateToSend                   stars chosen, 1 to 5: send button, thank-you [1]
//   GDPR_Aceptado                1 accepted, 2 rejected, 0 not asked: consent popup [0],
//                                AdMob controller [1]
//   registrada                   the installation is registered: install analytics
//   Coins                        rewarded coins: coins counter [0]

#include <array>
#include <string_view>

namespace bc::claves {

inline constexpr std::string_view kPersonaje1 = "personaje1";
inline constexpr std::string_view kPersonaje2 = "personaje2";
inline constexpr std::string_view kNumCharacters = "numCharacters";
inline constexpr std::string_view kPjActivo = "pjActivo";
inline constexpr std::string_view kMaterialCara1 = "materialCaraInicializada1";
inline constexpr std::string_view kMaterialCara2 = "materialCaraInicializada2";
inline constexpr std::string_view kLandscape = "Landscape";
inline constexpr std::string_view kCalidadMaxima = "CalidadMaxima";
inline constexpr std::string_view kBorrar = "borrar";
inline constexpr std::string_view kBorrarRuta = "borrarRuta";
inline constexpr std::string_view kBaile = "baile";
inline constexpr std::string_view kMarco = "marco";
inline constexpr std::string_view kStopLoading = "stopLoading";
inline constexpr std::string_view kImagesPath = "imagesPath";
inline constexpr std::string_view kNumToAsk = "NumToAsk";
inline constexpr std::string_view kNumTimesShared = "NumTimesShared";
inline constexpr std::string_view kIsRated = "IsRated";
inline constexpr std::string_view kRateToSend = "RateToSend";
inline constexpr std::string_view kGdprAceptado = "GDPR_Aceptado";
inline constexpr std::string_view kRegistrada = "registrada";
inline constexpr std::string_view kCoins = "Coins";

// The whole table: the app stores nothing else.
inline constexpr std::array<std::string_view, 21> kTodas = {
    kPersonaje1,   kPersonaje2,    kNumCharacters, kPjActivo,       kMaterialCara1, kMaterialCara2,
    kLandscape,    kCalidadMaxima, kBorrar,        kBorrarRuta,     kBaile,         kMarco,
    kStopLoading,  kImagesPath,    kNumToAsk,      kNumTimesShared, kIsRated,       kRateToSend,
    kGdprAceptado, kRegistrada,    kCoins,
};

}  // namespace bc::claves
