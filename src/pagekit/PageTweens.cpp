/*
 * Starts the entry tweens of panels and buttons. An empty Ref is skipped. The from-tweens are
 * given only a start, so the object's resting values have to be in place before they begin.
 */
#include "pagekit/PageTweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace page_tweens {
namespace {
constexpr int kSpring = 22;

engine::TweenOptions spring(float time, float delay) {
    engine::TweenOptions options;
    options.time = time;
    options.delay = delay;
    options.ease = kSpring;
    options.isLocal = true;
    return options;
}
}  // namespace

void slideIn(const engine::Ref<engine::GameObject>& panel, const glm::vec3& from, const glm::vec3& rest,
             bool stopFirst) {
    engine::GameObject* object = panel.get();
    if (!object) return;
    if (stopFirst) engine::tween::stopAll(*object);
    object->transform().setLocalPosition(rest);
    engine::tween::moveFrom(*object, from, spring(0.4f, 0.0f));
}

void popIn(const engine::Ref<engine::GameObject>& button, float delay, float time, PopStart start) {
    engine::GameObject* object = button.get();
    if (!object) return;
    if (start == PopStart::Reset) {
        engine::tween::stopAll(*object);
        // A pop cut off halfway would leave a partial scale, and the next pop would then end at
        // that size.
        object->transform().setLocalScale(glm::vec3(1.0f));
    }
    // Only x and y start from zero; the depth keeps its value.
    const float depth = object->transform().localScale().z;
    engine::tween::scaleFrom(*object, {0.0f, 0.0f, depth}, spring(time, delay));
}

void growIn(const engine::Ref<engine::GameObject>& button, float delay, float time) {
    engine::GameObject* object = button.get();
    if (!object) return;
    engine::tween::stopAll(*object);
    // Set at once, so the button stays unseen during the delay.
    object->transform().setLocalScale(glm::vec3(0.0f));
    engine::tween::scaleTo(*object, glm::vec3(1.0f), spring(time, delay));
}

}  // namespace page_tweens
