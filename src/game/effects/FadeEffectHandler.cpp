/*
 * Runs an opacity tween on the object's own image. Enabling stops the tweens the object already
 * has, puts the alpha at the start value the mode picks, then tweens to fadeAmount, with each step
 * landing in OnUpdateProcess, which writes the alpha.
 */
#include "game/effects/FadeEffectHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace {
using FM = FadeEffectHandler::eFADE_MODE;
constexpr engine::EnumEntry<FM> kModes[] = {{"FadeIn", FM::FadeIn}, {"fadeOut", FM::fadeOut}};
}  // namespace

std::span<const engine::EnumEntry<FadeEffectHandler::eFADE_MODE>> enumEntries(FadeEffectHandler::eFADE_MODE) {
    return kModes;
}

void FadeEffectHandler::describe(engine::SchemaBuilder<FadeEffectHandler>& s) {
    s.field("_fademode", &FadeEffectHandler::_fademode)
        .field("fadeAmount", &FadeEffectHandler::fadeAmount)
        .field("fadeTime", &FadeEffectHandler::fadeTime)
        .field("fadeDelay", &FadeEffectHandler::fadeDelay);
}

void FadeEffectHandler::onEnable() {
    if (engine::tween::isTweening(gameObject())) engine::tween::stopAll(gameObject());
    // Set by hand first, so the image shows the start opacity at once and does not wait for the
    // tween's first step.
    SetToDefaultValue();
    RequestToFadeFrom(fadeTime, fadeDelay, fadeAmount);
}

void FadeEffectHandler::SetToDefaultValue() { OnUpdateProcess(startOpacity()); }

void FadeEffectHandler::RequestToFadeFrom(float _fd_time, float _fd_delay, float _fd_Amount) {
    engine::TweenOptions options;
    options.time = _fd_time;
    options.delay = _fd_delay;
    options.ease = 21;
    // The start comes from the mode, not from the image's present alpha.
    engine::tween::value(gameObject(), startOpacity(), _fd_Amount, options,
                         [this](float v) { OnUpdateProcess(v); });
}

void FadeEffectHandler::OnUpdateProcess(float _value) {
    if (auto* image = gameObject().getComponent<engine::ui::Image>()) image->color.a = _value;
}
