#pragma once

#include <memory>

#include "engine/render/ImageEffect.h"

namespace engine {
class Material;
class RenderTexture;
template <class T>
class SchemaBuilder;
}  // namespace engine

// Blurs what its camera shows (behind pop-ups): the picture is shrunk to a quarter of its size
// with a four-tap filter, blurred `iterations` times with four taps spread wider each pass,
// and stretched back over the camera's picture.
class BlurController : public engine::ImageEffect {
public:
    int iterations = 3;
    float blurSpread = 0.6f;

    // The one material every blur draws with, made on first use.
    static engine::Material& material();

    // Four taps at (-o, -o), (-o, o), (o, o), (o, -o) with o = 0.5 + iteration * blurSpread.
    void FourTapCone(const engine::RenderTexture& source, const engine::RenderTexture& dest, int iteration);
    // Four taps one source pixel away on each diagonal.
    void DownSample4x(const engine::RenderTexture& source, const engine::RenderTexture& dest);

    void onRenderImage(const engine::RenderTexture& source,
                       const engine::RenderTexture& destination) override;

    static void describe(engine::SchemaBuilder<BlurController>& s);

private:
    static std::shared_ptr<engine::Material> material_;
};
