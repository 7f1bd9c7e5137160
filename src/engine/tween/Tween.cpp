/*
 * Turns the public tween calls into requests for the current engine's TweenSystem. Moves and
 * scales share one helper that fills in the request, while value tweens fill in their own. The
 * system is looked up again on each call, so no pointer to it outlives an engine here.
 */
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

// Must read the same space that the tween will write, or a tween back to this point would end
// elsewhere under a moved parent.
glm::vec3 positionOf(const GameObject& object, bool isLocal) {
    return isLocal ? object.transform().localPosition() : object.transform().position();
}

void add(TweenSystem::Kind kind, GameObject& object, bool hasFrom, const glm::vec3& from, const glm::vec3& to,
         TweenOptions options) {
    TweenSystem::Request request;
    request.kind = kind;
    request.hasFrom = hasFrom;
    request.from = from;
    request.to = to;
    tweens().add(object, std::move(request), std::move(options));
}

void move(GameObject& object, bool hasFrom, const glm::vec3& from, const glm::vec3& to, TweenOptions options) {
    add(TweenSystem::Kind::Move, object, hasFrom, from, to, std::move(options));
}

void scale(GameObject& object, bool hasFrom, const glm::vec3& from, const glm::vec3& to, TweenOptions options) {
    add(TweenSystem::Kind::Scale, object, hasFrom, from, to, std::move(options));
}

}  // namespace

void moveFrom(GameObject& object, const glm::vec3& position, TweenOptions options) {
    // Read before the request is added, because adding it puts the object at the start position at
    // once. If another move is under way, this is the point it has reached: caught at 4 on the way
    // to 10, the object comes back to 4.
    const glm::vec3 here = positionOf(object, options.isLocal);
    move(object, true, position, here, std::move(options));
}

void moveTo(GameObject& object, const glm::vec3& position, TweenOptions options) {
    // The empty start is ignored, as hasFrom is false; the system reads the real one after the
    // delay.
    move(object, false, {}, position, std::move(options));
}

void scaleFrom(GameObject& object, const glm::vec3& scaleValue, TweenOptions options) {
    // Taken before the jump, for the same reason as in moveFrom.
    const glm::vec3 here = object.transform().localScale();
    scale(object, true, scaleValue, here, std::move(options));
}

void scaleTo(GameObject& object, const glm::vec3& scaleValue, TweenOptions options) {
    scale(object, false, {}, scaleValue, std::move(options));
}

void value(GameObject& object, float from, float to, TweenOptions options,
           std::function<void(float)> onValue) {
    // hasFrom stays false, so onValue is not called while the tween is being added; its first call
    // comes from a later step.
    TweenSystem::Request request;
    request.kind = TweenSystem::Kind::Value;
    request.fromValue = from;
    request.toValue = to;
    request.onValue = std::move(onValue);
    tweens().add(object, std::move(request), std::move(options));
}

void stopAll(GameObject& object) {
    tweens().stopAll(object);
}

bool isTweening(const GameObject& object) {
    return tweens().isTweening(object);
}

}  // namespace engine::tween
