#pragma once

// Makes the level-play components known to scene files.
void registerGameComponents();
