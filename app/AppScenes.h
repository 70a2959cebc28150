#pragma once
// The app's scenes, built by code and registered by name:
//
//   "0_Inicio"            start-up: initScript, the music player, the root of
//                         the objects that live for the whole run
//   "0_Splash", "Menu"    the splash menu (the photo screen's home is the menu)
//   "0_PonerCaras"        the photo scene
//   "0_2_ElegirEscena"    the dance choice
//   "1-Piano" ... "8-Amor Navidad", "1 Ritmo de la noche"   the dance scenes
//   "MainScene"           after a framed photo has been saved
//
// A host loads "0_Inicio" first.

#include <string_view>

namespace bc {

class Engine;
class GameObject;
class MusicManager;
class RateUs;

void registerAppScenes(Engine& engine);

// The builders, one per scene. Each reads as the scene's parts in the order
// they are built: the app's own, and those each feature folder exports beside
// its components (ads/ConstruirPubli.h, ...).
void construirInicio(Engine& engine);
void construirSplash(Engine& engine);
// Starts decoding, on other threads, the pictures the splash menu will show.
void precargarSplash(Engine& engine);
void construirPonerCaras(Engine& engine);
void construirElegirEscena(Engine& engine);
// Dance n, 1 to 8; any other number builds "1 Ritmo de la noche".
void construirBaile(Engine& engine, int n);
void construirMainScene(Engine& engine);

// The music player with its nine sources, clips from the AudioClipLoader service.
MusicManager& crearReproductorMusica(Engine& engine);
// Packaged path of the menu music (0) and of dance n's track (1 to 8).
std::string_view rutaMusica(int n);

// The rate-us dialog over `lienzo`, shown or not; its thank-you toast is a
// sibling drawn above it, so the fade ends even after the dialog closes.
RateUs& construirPanelRateUs(Engine& engine, GameObject& lienzo, bool visible);

}  // namespace bc
