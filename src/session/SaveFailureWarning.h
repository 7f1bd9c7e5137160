#pragma once

namespace platform {
class KeyValueStore;
}

namespace app {

// The text the player sees when progress could not be written.
inline constexpr const char* kProgressNotSaved = "Progress cannot be saved";

// Tells the player, and standard error, whenever the store cannot keep a write: the game's log
// may be switched off by the start-up scene or the remote document, this is not.
void warnWhenProgressIsNotSaved(platform::KeyValueStore& store);

}  // namespace app
