#include "app/PlayerNotice.h"

#include <SDL.h>

#include <cstdio>

namespace app {

void tellPlayer(const std::string& text, bool windowed, bool error) {
    std::fprintf(stderr, "pinflow: %s\n", text.c_str());
    if (!windowed) return;
    const Uint32 kind = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    // Without a display the box cannot be shown; standard error has said it.
    SDL_ShowSimpleMessageBox(kind, "Pinflow", text.c_str(), nullptr);
}

}  // namespace app
