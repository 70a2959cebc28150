/*
 * Passes text between the app and SDL's clipboard, copying it both ways.
 */
#include "hosts/kits/SdlClipboard.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace bc {

void SdlClipboard::setText(std::string_view text) {
    // SDL needs a terminated string, which a string_view does not promise.
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
        logWarning(std::string("Clipboard: could not set the text: ") + SDL_GetError());
    }
}

std::string SdlClipboard::text() const {
    char* raw = SDL_GetClipboardText();  // never null; "" on failure
    if (raw == nullptr) return {};
    std::string out(raw);
    // SDL allocated the buffer, so SDL frees it, after the copy.
    SDL_free(raw);
    return out;
}

}  // namespace bc
