#pragma once

// Puts the game's pages behind what the manager and the rewards ask of them
// (engine::Seam<FrameworkPages>): pop-ups, the toast, the social buttons, the share sheet, the menu.
void providePageDirectory();
