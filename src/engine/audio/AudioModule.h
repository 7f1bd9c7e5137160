#pragma once

#include <memory>

namespace engine {

class AudioOutput;
class Engine;

// Adds the audio system to an engine and teaches its resources to load clips ("sounds/music"
// finds sounds/music.wav or .ogg). With `realDevice` the sound goes to SDL_mixer on the sound
// device, or SDL's dummy driver when there is none; otherwise, or when no mixer opens at all, a
// silent output keeps time without sound.
void installAudio(Engine& engine, bool realDevice);
// The same with an output of the caller's (a recording one in tests, say).
void installAudio(Engine& engine, std::shared_ptr<AudioOutput> output);

// Makes AudioSource known to scene files.
void registerAudioComponents();

}  // namespace engine
