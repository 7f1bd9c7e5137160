#pragma once

namespace engine {

class Resources;

// Makes the camera, renderer, light and confetti components known to scene files.
void registerRenderComponents();

// Teaches the resources how to load materials ("<path>.json") and images ("<path>.png").
void installRenderAssetLoaders(Resources& resources);

}  // namespace engine
