/*
 * Switches between audio sources by stopping all nine before playing the wanted one. The PlayB
 * methods pass their number to playBaile, which looks the source up and records it in `actual`,
 * the field PlayClick replays. Sources are held weakly, so one that no longer exists is skipped.
 */
#include "common/MusicManager.h"

#include <string>

#include "platform/engine/Engine.h"

namespace bc {

namespace {
void detener(const std::weak_ptr<AudioSource>& fuente) {
    if (auto s = fuente.lock()) s->stop();
}
}  // namespace

MusicManager* reproductorMusica(std::string_view who) {
    if (MusicManager::Instance) return MusicManager::Instance;
    logWarning(std::string(who) + ": no music player is running; the music is left as it is");
    return nullptr;
}

void MusicManager::awake() {
    if (!Instance) {
        Instance = this;
    } else if (Instance != this) {
        engine().destroy(gameObject());
    }
    engine().dontDestroyOnLoad(gameObject());
}

void MusicManager::onDestroy() {
    // A later copy being destroyed must not clear the pointer to the player still in use.
    if (Instance == this) Instance = nullptr;
}

std::weak_ptr<AudioSource>* MusicManager::pista(int n) {
    switch (n) {
        case 1:
            return &b1;
        case 2:
            return &b2;
        case 3:
            return &b3;
        case 4:
            return &b4;
        case 5:
            return &b5;
        case 6:
            return &b6;
        case 7:
            return &b7;
        case 8:
            return &b8;
        default:
            return nullptr;
    }
}

void MusicManager::StopAll() {
    detener(splash);
    detener(b2);
    detener(b3);
    detener(b1);
    detener(b4);
    detener(b5);
    detener(b6);
    detener(b7);
    detener(b8);
}

// Leaves `actual` untouched, so PlayClick still refers to the last dance after the menu music has
// started.
void MusicManager::playSplash() {
    StopAll();
    if (auto s = splash.lock()) s->play();
}

void MusicManager::playBaile(int n) {
    // n must be 1 to 8, as the PlayB methods pass it: pista gives null for other numbers.
    std::weak_ptr<AudioSource>* p = pista(n);
    actual = *p;
    StopAll();
    if (auto s = actual.lock()) s->play();
}

void MusicManager::PlayB1() {
    playBaile(1);
}
void MusicManager::PlayB2() {
    playBaile(2);
}
void MusicManager::PlayB3() {
    playBaile(3);
}
void MusicManager::PlayB4() {
    playBaile(4);
}
void MusicManager::PlayB5() {
    playBaile(5);
}
void MusicManager::PlayB6() {
    playBaile(6);
}
void MusicManager::PlayB7() {
    playBaile(7);
}
void MusicManager::PlayB8() {
    playBaile(8);
}

void MusicManager::PlayClick() {
    if (auto s = actual.lock()) s->play();
}

}  // namespace bc
