#pragma once

// SDL_ttf, opened by the first font library rather than linked into the program: with it come
// FreeType, HarfBuzz, GLib and their own libraries, which a headless run that draws no text never
// uses. The browser build links it, as it links everything. Only Font.cpp uses it.

#include <SDL_ttf.h>

#include <string>

namespace engine::ui {

// The part of SDL_ttf the fonts call, each entry typed from SDL_ttf's own declaration.
struct TtfLibrary {
    decltype(&::TTF_Init) init = nullptr;
    decltype(&::TTF_Quit) quit = nullptr;
    decltype(&::TTF_OpenFont) openFont = nullptr;
    decltype(&::TTF_CloseFont) closeFont = nullptr;
    decltype(&::TTF_SizeUTF8) sizeUtf8 = nullptr;
    decltype(&::TTF_FontLineSkip) fontLineSkip = nullptr;
    decltype(&::TTF_FontHeight) fontHeight = nullptr;
    decltype(&::TTF_RenderUTF8_Blended) renderUtf8Blended = nullptr;
};

// The program's SDL_ttf, opened once on first use; null, with why naming the library, when it
// cannot be. Later calls give the same answer.
const TtfLibrary* ttfLibrary(std::string& why);

}  // namespace engine::ui
