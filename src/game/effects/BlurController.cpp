/*
 * Blurs a rendered picture by shrinking it to a quarter of its width and height, running a number
 * of four-tap passes over the small copy, and stretching the result onto the destination. Working
 * small makes each pass cheap and adds softness of its own.
 */
#include "game/effects/BlurController.h"

#include <algorithm>
#include <array>

#include <glm/glm.hpp>

#include "engine/core/SchemaBuilder.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

// One material serves all instances; it is made on first use.
std::shared_ptr<engine::Material> BlurController::material_;

engine::Material& BlurController::material() {
    if (!material_) {
        material_ = std::make_shared<engine::Material>();
        material_->shader = "fourTap";
    }
    return *material_;
}

void BlurController::FourTapCone(const engine::RenderTexture& source, const engine::RenderTexture& dest,
                                 int iteration) {
    // The taps move outward with each pass: a blurSpread of 0.6 gives offsets of 0.5, 1.1 and 1.7
    // for passes 0, 1 and 2.
    const float o = 0.5f + static_cast<float>(iteration) * blurSpread;
    const std::array<glm::vec2, 4> taps = {glm::vec2(-o, -o), glm::vec2(-o, o), glm::vec2(o, o),
                                           glm::vec2(o, -o)};
    engine::graphics::blitMultiTap(source, dest, material(), taps);
}

void BlurController::DownSample4x(const engine::RenderTexture& source, const engine::RenderTexture& dest) {
    const float o = 1.0f;
    const std::array<glm::vec2, 4> taps = {glm::vec2(-o, -o), glm::vec2(-o, o), glm::vec2(o, o),
                                           glm::vec2(o, -o)};
    engine::graphics::blitMultiTap(source, dest, material(), taps);
}

void BlurController::onRenderImage(const engine::RenderTexture& source,
                                   const engine::RenderTexture& destination) {
    // Pictures narrower than four pixels still blur at one pixel rather than at none.
    const int w = std::max(source.width() / 4, 1);
    const int h = std::max(source.height() / 4, 1);
    // buffer points at the latest result. It is a pointer because the loop has to move it to
    // another texture, which a reference cannot do.
    const engine::RenderTexture* buffer = &engine::graphics::getTemporary(w, h, false);
    DownSample4x(source, *buffer);
    // With iterations at 0 the loop is skipped and the picture is only shrunk and stretched back.
    for (int i = 0; i < iterations; ++i) {
        const engine::RenderTexture& next = engine::graphics::getTemporary(w, h, false);
        FourTapCone(*buffer, next, i);
        // Released only after the pass has read it, so source and target are different textures
        // and no more than two are held at a time.
        engine::graphics::releaseTemporary(*buffer);
        buffer = &next;
    }
    engine::graphics::blit(*buffer, destination);
    // Gives back the last texture, which the loop leaves held.
    engine::graphics::releaseTemporary(*buffer);
}

void BlurController::describe(engine::SchemaBuilder<BlurController>& s) {
    s.field("iterations", &BlurController::iterations).field("blurSpread", &BlurController::blurSpread);
}
