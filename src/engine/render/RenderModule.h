#pragma once

namespace engine {

// Makes the camera and renderer components known to scene files.
void registerRenderComponents();

}  // namespace engine

namespace engine {

class Resources;

// Teaches the resources how to load materials (and, with a renderer, textures).
void installRenderAssetLoaders(Resources& resources);

}  // namespace engine
