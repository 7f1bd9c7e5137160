/*
 * Sets up sound for an engine: picks an output, registers the clip loader and the AudioSystem on
 * it, and forwards application pauses to that system.
 */
#include "engine/audio/AudioModule.h"

#include <memory>
#include <stdexcept>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/SchemaBuilder.h"

namespace engine {

void installAudio(Engine& engine, bool realDevice) {
    // Checked before a device is opened for nothing.
    if (engine.system<AudioSystem>())
        throw std::logic_error("audio is already installed in this engine");
    // makeMixerOutput may return null, which selects the silent output below.
    std::shared_ptr<AudioOutput> output = realDevice ? makeMixerOutput() : nullptr;
    installAudio(engine, output ? output : makeSilentOutput());
}

void installAudio(Engine& engine, std::shared_ptr<AudioOutput> output) {
    // Repeated because callers can come here directly with an output of their own.
    if (engine.system<AudioSystem>())
        throw std::logic_error("audio is already installed in this engine");
    // The loader holds its own share of the output, the same one the system plays on, so clips
    // match the output that starts them.
    engine.resources().setLoader<AudioClip>([output](const std::filesystem::path& file) {
        return output->loadClip(findSoundFile(file));
    });
    AudioSystem& audio = engine.addSystem(std::make_unique<AudioSystem>(engine.clock(), output));
    // The engine owns both, and the application outlives no system it tells.
    engine.application().subscribePause([&audio](bool paused) { audio.setApplicationPaused(paused); });
}

void registerAudioComponents() {
    registerComponent<AudioSource>("AudioSource");
}

}  // namespace engine
