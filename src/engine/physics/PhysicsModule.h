#pragma once

namespace engine {

class Engine;

// Makes the 3D and 2D body and collider components known to scene files.
void registerPhysicsComponents();

// Gives an engine its 3D and 2D physics worlds and names the "Gas" layer that 2D drops move to.
void installPhysics(Engine& engine);

}  // namespace engine
