#pragma once

// Makes the game's sound components known to scene files.
void registerGameAudioComponents();
