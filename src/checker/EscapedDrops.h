#pragma once

namespace engine {
class Scene;
}

namespace app {

// Drops of the start batches that are no longer where their batch was laid: farther than a few
// drop widths from every place a drop of their batch was made, as a drop is that was thrown over
// its vessel's wall or fell through its floor. A drop that settles into its pile moves much less
// than that. A pipe's stream is not a batch and never counts; a batch drop that is gone counts.
int escapedDrops(const engine::Scene& scene);

}  // namespace app
