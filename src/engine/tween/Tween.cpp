#include "engine/tween/Tween.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween {
namespace {

TweenSystem& tweens() {
    if (auto* system = Engine::current().system<TweenSystem>()) return *system;
    throw std::logic_error("this engine has no tweens: call engine::installTweens first");
}

glm::vec3 positionOf(const GameObject& object, bool isLocal) {
    return isLocal ? object.transform().localPosition() : object.transform().position();
}

void move(GameObject& object, bool hasFrom, const glm::vec3& from, const glm::vec3& to,
          TweenOptions options) {
    TweenSystem::Spec spec;
    spec.kind = TweenSystem::Kind::Move;
    spec.hasFrom = hasFrom;
    spec.from = from;
    spec.to = to;
    tweens().add(object, std::move(spec), std::move(options));
}

void scale(GameObject& object, bool hasFrom, const glm::vec3& from, const glm::vec3& to,
           TweenOptions options) {
    TweenSystem::Spec spec;
    spec.kind = TweenSystem::Kind::Scale;
    spec.hasFrom = hasFrom;
    spec.from = from;
    spec.to = to;
    tweens().add(object, std::move(spec), std::move(options));
}

}  // namespace

void moveFrom(GameObject& object, const glm::vec3& position, TweenOptions options) {
    const glm::vec3 here = positionOf(object, options.isLocal);
    move(object, true, position, here, std::move(options));
}

void moveTo(GameObject& object, const glm::vec3& position, TweenOptions options) {
    move(object, false, {}, position, std::move(options));
}

void scaleFrom(GameObject& object, const glm::vec3& scaleValue, TweenOptions options) {
    const glm::vec3 here = object.transform().localScale();
    scale(object, true, scaleValue, here, std::move(options));
}

void scaleTo(GameObject& object, const glm::vec3& scaleValue, TweenOptions options) {
    scale(object, false, {}, scaleValue, std::move(options));
}

void value(GameObject& object, float from, float to, TweenOptions options,
           std::function<void(float)> onValue) {
    TweenSystem::Spec spec;
    spec.kind = TweenSystem::Kind::Value;
    spec.fromValue = from;
    spec.toValue = to;
    spec.onValue = std::move(onValue);
    tweens().add(object, std::move(spec), std::move(options));
}

void stopAll(GameObject& object) {
    tweens().stopAll(object);
}

bool isTweening(const GameObject& object) {
    return tweens().isTweening(object);
}

}  // namespace engine::tween
