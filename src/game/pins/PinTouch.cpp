/*
 * Casts screen points into the 3D level and offers small helpers to the pins. The two ray queries
 * share one gate: without a play-area camera, or with the pointer over the UI, they find nothing.
 * The camera is looked up on each call and not stored, so callers must be ready for an empty
 * answer.
 */
#include "game/pins/PinTouch.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics3D.h"
#include "engine/render/Camera.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/UiSystem.h"
#include "game/hud/PlayAreaUIHandler.h"
#include "game/level/GameManager.h"

namespace pintouch {
namespace {

const engine::Camera* playAreaCamera() {
    return GameManager::Instance ? GameManager::Instance->PlayAreaCamera.get() : nullptr;
}

}  // namespace

bool touchesTheLevel() {
    // A tap on a button or a page does not reach the pins behind it.
    return !engine::ui::pointerOverUi();
}

std::vector<engine::GameObject*> hitsAt(glm::vec2 screenPoint, float maxDistance) {
    std::vector<engine::GameObject*> objects;
    const engine::Camera* camera = playAreaCamera();
    // The UI test looks at the pointer itself, not at screenPoint.
    if (!camera || !touchesTheLevel()) return objects;
    for (const auto& hit : engine::Physics3D::get().raycastAll(camera->screenPointToRay(screenPoint), maxDistance))
        objects.push_back(hit.object);
    return objects;
}

engine::GameObject* nearestAt(glm::vec2 screenPoint) {
    const engine::Camera* camera = playAreaCamera();
    if (!camera || !touchesTheLevel()) return nullptr;
    auto hit = engine::Physics3D::get().raycast(camera->screenPointToRay(screenPoint),
                                                std::numeric_limits<float>::max());
    return hit ? hit->object : nullptr;
}

void hideHelpIfShowing() {
    if (PlayAreaUIHandler::_Instance && PlayAreaUIHandler::_Instance->b_IsHelpActive)
        PlayAreaUIHandler::_Instance->HideHelp();
}

std::optional<glm::vec2> screenPointOf(const engine::GameObject& object, const engine::Camera* camera) {
    if (!camera) camera = playAreaCamera();
    if (!camera) return std::nullopt;
    return glm::vec2(camera->worldToScreenPoint(object.transform().position()));
}

void reachByKeys(engine::ui::NavigationTarget& pin, bool on) {
    engine::ui::KeyNavigation* keys = engine::ui::KeyNavigation::current();
    // Without a current KeyNavigation the request is dropped, not kept for later.
    if (!keys) return;
    if (on) keys->add(pin);
    else keys->remove(pin);
}

glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    const glm::vec3 delta = to - from;
    const float distance = glm::length(delta);
    // Returning the end point itself prevents overshoot: from 0 toward 10 with a maxStep of 3 the
    // results are 3, 6, 9, 10. The zero test matters for a negative maxStep, where the division
    // below would give NaN.
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + delta / distance * maxStep;
}

}  // namespace pintouch
