#pragma once

#include "engine/core/Component.h"

namespace engine {

class RenderTexture;

// A step that works on a camera's finished picture, such as a blur. Put it on the camera's
// object: the camera then draws into a temporary picture, the effects run in component order,
// and the last one writes where the camera would have drawn (its target texture or the screen).
// Effects use engine::graphics (temporary pictures, blits); they never see the graphics library.
class ImageEffect : public Component {
public:
    // Reads `source` and writes all of `destination`.
    virtual void onRenderImage(const RenderTexture& source, const RenderTexture& destination) = 0;
};

}  // namespace engine
