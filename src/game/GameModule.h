#pragma once

namespace engine {
class Engine;
}

// Makes the level-play components known to scene files.
void registerGameComponents();

// The game's rules for the 2D physics of a new engine (after its physics is installed): the 2D
// drops sit on the "Water" layer, and steam (the "Gas" layer) rises through water and lava
// alike, meeting only the walls and other steam.
void setUpGamePhysics(engine::Engine& engine);
