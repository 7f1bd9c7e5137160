#pragma once

namespace engine::ui {

// Makes the UI components (Canvas, RectTransform, Text, Image, RawImage, Button) known to scene
// files.
void registerComponents();

}  // namespace engine::ui
