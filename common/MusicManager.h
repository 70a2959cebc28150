#pragma once
// The app's one music player: the menu music and the eight dance tracks as
// audio sources, at most one of them playing. It lives for the whole run; the
// first player to wake is `Instance` and a later copy destroys its object.

#include <memory>
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"

namespace bc {

class MusicManager : public Component {
  public:
    // The player every caller uses; empty until the first one wakes, and again
    // once it is destroyed.
    static inline MusicManager* Instance = nullptr;

    // Scene fields: the sources of dances 1 to 8 and of the menu.
    std::weak_ptr<AudioSource> b1, b2, b3, b4, b5, b6, b7, b8;
    std::weak_ptr<AudioSource> splash;
    // The dance track started last; empty until one has been.
    std::weak_ptr<AudioSource> actual;

    // Stops the nine sources: splash, b2, b3, b1, b4, b5, b6, b7, b8.
    void StopAll();
    // StopAll, then the menu music.
    void playSplash();
    // Each makes its track `actual`, stops all, and plays it from its beginning.
    void PlayB1();
    void PlayB2();
    void PlayB3();
    void PlayB4();
    void PlayB5();
    void PlayB6();
    void PlayB7();
    void PlayB8();
    // `actual` again from its beginning; nothing while it is empty.
    void PlayClick();

    // The source of dance n (1 to 8), for callers that hold a number.
    std::weak_ptr<AudioSource>* pista(int n);

    void awake() override;
    void onDestroy() override;

  private:
    void playBaile(int n);
};

// The running player, or null with a warning naming `who`: callers then skip
// the music and go on.
MusicManager* reproductorMusica(std::string_view who);

}  // namespace bc
