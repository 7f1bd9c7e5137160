/*
 * Starts the entrance tweens for panels and buttons, all with one easing and in local space; an
 * empty reference is ignored.
 */
#include "screens/popin/PageTweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace page_tweens {
namespace {
constexpr int kSpring = 22;
}

void slideIn(const engine::Ref<engine::GameObject>& panel, const glm::vec3& from, const glm::vec3& rest,
             bool stopFirst) {
    engine::GameObject* object = panel.get();
    if (!object) return;
    if (stopFirst) engine::tween::stopAll(*object);
    // `moveFrom` is given just the start, so the panel must already stand where the slide should
    // end.
    object->transform().setLocalPosition(rest);
    engine::TweenOptions slide;
    slide.time = 0.4f;
    slide.ease = kSpring;
    slide.isLocal = true;
    engine::tween::moveFrom(*object, from, slide);
}

void popIn(const engine::Ref<engine::GameObject>& button, float delay, float time, PopStart start) {
    engine::GameObject* object = button.get();
    if (!object) return;
    if (start == PopStart::Reset) {
        engine::tween::stopAll(*object);
        // The current scale is where the pop ends. Without this reset, a pop restarted at scale
        // 0.4 would end at 0.4.
        object->transform().setLocalScale(glm::vec3(1.0f));
    }
    engine::TweenOptions pop;
    pop.time = time;
    pop.delay = delay;
    pop.ease = kSpring;
    pop.isLocal = true;
    // Depth starts at its present value, so the pop changes width and height alone.
    const float depth = object->transform().localScale().z;
    engine::tween::scaleFrom(*object, {0.0f, 0.0f, depth}, pop);
}

void growIn(const engine::Ref<engine::GameObject>& button, float delay, float time) {
    engine::GameObject* object = button.get();
    if (!object) return;
    engine::tween::stopAll(*object);
    // Zero is set at once, so the button stays invisible through the delay.
    object->transform().setLocalScale(glm::vec3(0.0f));
    engine::TweenOptions grow;
    grow.time = time;
    grow.delay = delay;
    grow.ease = kSpring;
    grow.isLocal = true;
    engine::tween::scaleTo(*object, glm::vec3(1.0f), grow);
}

}  // namespace page_tweens
