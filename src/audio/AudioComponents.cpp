#include "audio/AudioClipManager.h"
#include "audio/AudioModule.h"
#include "engine/core/SchemaBuilder.h"

void registerGameAudioComponents() { engine::registerComponent<AudioClipManager>("AudioClipManager"); }
