#pragma once

namespace platform {

// In a build with the leak checker: keeps the GL driver's libraries loaded until the process
// ends. The driver unloads them when its last context goes, and the memory it keeps for the
// process's life is then reported from an unknown module that no suppression can name. Elsewhere
// it does nothing.
void keepDriverLoaded();

}  // namespace platform
