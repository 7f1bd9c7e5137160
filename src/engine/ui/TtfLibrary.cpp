/*
 * Fills one table of SDL_ttf entry points, from linked functions in the browser build and by name
 * from a library opened at run time elsewhere. The table is kept in a function-local static, so
 * callers share it.
 */
#include "engine/ui/TtfLibrary.h"

#include <memory>

#include "platform/process/OnceOpened.h"
#ifndef __EMSCRIPTEN__
#include "platform/process/RuntimeLibrary.h"
#endif

namespace engine::ui {
namespace {

std::unique_ptr<const TtfLibrary> openTtfLibrary([[maybe_unused]] std::string& why) {
    auto ttf = std::make_unique<TtfLibrary>();
#ifdef __EMSCRIPTEN__
    *ttf = {&TTF_Init,       &TTF_Quit,         &TTF_OpenFont,   &TTF_CloseFont,
            &TTF_SizeUTF8,   &TTF_FontLineSkip, &TTF_FontHeight, &TTF_RenderUTF8_Blended};
#else
    platform::RuntimeLibrary library(PINFLOW_TTF_LIBRARY);
    library.find("TTF_Init", ttf->init);
    library.find("TTF_Quit", ttf->quit);
    library.find("TTF_OpenFont", ttf->openFont);
    library.find("TTF_CloseFont", ttf->closeFont);
    library.find("TTF_SizeUTF8", ttf->sizeUtf8);
    library.find("TTF_FontLineSkip", ttf->fontLineSkip);
    library.find("TTF_FontHeight", ttf->fontHeight);
    library.find("TTF_RenderUTF8_Blended", ttf->renderUtf8Blended);
    // The lookups are not checked one by one: a problem reported after the last of them discards
    // the whole table.
    why = library.problem("the font library");
    if (!why.empty()) return nullptr;
#endif
    return ttf;
}

}  // namespace

const TtfLibrary* ttfLibrary(std::string& why) {
    static platform::OnceOpened<TtfLibrary> library;
    return library.get(openTtfLibrary, why);
}

}  // namespace engine::ui
