/*
 * Declares a component that takes an image from a start opacity fixed by its mode to an end
 * opacity set in its fields.
 */
#pragma once

#include <span>

#include "engine/core/Component.h"
#include "engine/core/Schema.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

// Fades its image's opacity each time the image is shown.
class FadeEffectHandler : public engine::Component {
public:
    enum class eFADE_MODE { FadeIn, fadeOut };

    eFADE_MODE _fademode = eFADE_MODE::FadeIn;
    // The opacity the fade ends at, not the distance it covers: with fadeOut and 0 here the alpha
    // runs from 1 to 0.
    float fadeAmount = 1.0f;
    float fadeTime = 0.5f;
    float fadeDelay = 0.0f;

    void SetToDefaultValue();
    void RequestToFadeFrom(float _fd_time, float _fd_delay, float _fd_Amount);
    void OnUpdateProcess(float _value);
    static void describe(engine::SchemaBuilder<FadeEffectHandler>& s);

    void onEnable() override;

private:
    float startOpacity() const { return _fademode == eFADE_MODE::FadeIn ? 0.0f : 1.0f; }
};

std::span<const engine::EnumEntry<FadeEffectHandler::eFADE_MODE>> enumEntries(FadeEffectHandler::eFADE_MODE);
