/*
 * Puts up an SDL message box without a parent window, blocking the calling thread until it is
 * dismissed.
 */
#include "platform/desktop/MessageBox.h"

#include <SDL.h>

namespace platform {

void showMessageBox(const std::string& title, const std::string& text, bool error) {
    const Uint32 kind = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(kind, title.c_str(), text.c_str(), nullptr);
}

}  // namespace platform
