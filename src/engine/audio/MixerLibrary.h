#pragma once

// SDL_mixer, opened by the first real sound output rather than linked into the program: its
// decoders and synthesisers (FluidSynth with GLib and JACK, FLAC, Opus, MP3, MOD...) are dozens of
// libraries that a headless run, which plays through the silent output, never uses. The browser
// build links it, as it links everything. Only MixerOutput.cpp uses it.

#include <SDL_mixer.h>

#include <string>

namespace engine {

// The part of SDL_mixer the output calls, each entry typed from SDL_mixer's own declaration.
struct MixerLibrary {
    decltype(&::Mix_OpenAudio) openAudio = nullptr;
    decltype(&::Mix_CloseAudio) closeAudio = nullptr;
    decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&::Mix_LoadWAV) loadWav = nullptr;
    decltype(&::Mix_FreeChunk) freeChunk = nullptr;
    decltype(&::Mix_PlayChannel) playChannel = nullptr;
    decltype(&::Mix_Volume) volume = nullptr;
    decltype(&::Mix_Pause) pause = nullptr;
    decltype(&::Mix_Resume) resume = nullptr;
    decltype(&::Mix_HaltChannel) haltChannel = nullptr;
};

// The program's SDL_mixer, opened once on first use; null, with why naming the library, when it
// cannot be. Later calls give the same answer.
const MixerLibrary* mixerLibrary(std::string& why);

}  // namespace engine
