/*
 * Supplies the table of SDL_mixer functions that sound output calls through. A browser build fills
 * it from the linked library, other builds by looking up each name at run time, and mixerLibrary()
 * shares one table across the program.
 */
#include "engine/audio/MixerLibrary.h"

#include <memory>

#include "platform/process/OnceOpened.h"
#ifndef __EMSCRIPTEN__
#include "platform/process/RuntimeLibrary.h"
#endif

namespace engine {
namespace {

std::unique_ptr<const MixerLibrary> openMixerLibrary([[maybe_unused]] std::string& why) {
    // The browser list below is matched to the struct's fields by position; swapping pause and
    // resume would still compile, as their types are the same.
    auto mix = std::make_unique<MixerLibrary>();
#ifdef __EMSCRIPTEN__
    *mix = {&Mix_OpenAudio, &Mix_CloseAudio, &Mix_AllocateChannels, &Mix_LoadWAV, &Mix_FreeChunk,
            &Mix_PlayChannel, &Mix_Volume, &Mix_Pause, &Mix_Resume, &Mix_HaltChannel};
#else
    platform::RuntimeLibrary library(PINFLOW_MIXER_LIBRARY);
    library.find("Mix_OpenAudio", mix->openAudio);
    library.find("Mix_CloseAudio", mix->closeAudio);
    library.find("Mix_AllocateChannels", mix->allocateChannels);
    library.find("Mix_LoadWAV", mix->loadWav);
    library.find("Mix_FreeChunk", mix->freeChunk);
    library.find("Mix_PlayChannel", mix->playChannel);
    library.find("Mix_Volume", mix->volume);
    library.find("Mix_Pause", mix->pause);
    library.find("Mix_Resume", mix->resume);
    library.find("Mix_HaltChannel", mix->haltChannel);
    // Asked once after all the lookups; a non-empty answer rejects the whole table.
    why = library.problem("the sound library");
    if (!why.empty()) return nullptr;
#endif
    return mix;
}

}  // namespace

const MixerLibrary* mixerLibrary(std::string& why) {
    static platform::OnceOpened<MixerLibrary> library;
    return library.get(openMixerLibrary, why);
}

}  // namespace engine
