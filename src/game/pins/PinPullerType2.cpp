/*
 * Turns the body of a pin to its target orientation and back. onCreate takes body and target from
 * the group, onStart keeps the starting angles, and from then on taps flip the component's own
 * _switch while PinMover closes in on the chosen angles frame by frame.
 */
#include "game/pins/PinPullerType2.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/core/Time.h"
#include "game/pins/MainPinHandler.h"
#include "game/pins/PinTouch.h"
#include "platform/log/Log.h"

void PinPullerType2::describe(engine::SchemaBuilder<PinPullerType2>& s) {
    s.field("_switch", &PinPullerType2::_switch);
}

void PinPullerType2::onCreate() {
    const MainPinHandler* group = gameObject().getComponentInParent<MainPinHandler>();
    if (!group) {
        platform::log::error("turning pin '" + gameObject().path() + "' has no MainPinHandler on it or above it");
        setEnabled(false);
        return;
    }
    MainObj = group->MainObj;
    targetPoint = group->targetPoint;
}

void PinPullerType2::onStart() {
    if (MainObj) originAngles = MainObj->transform().eulerAngles();
}

void PinPullerType2::onUpdate() {
    if (!MainObj) return;
    const engine::Input& input = engine::Engine::current().input();
    // Only the front object takes the tap, unlike PinPuller, which searches the whole list of
    // hits.
    if (input.pointerDown() && pintouch::nearestAt(input.pointerPosition()) == &gameObject()) {
        pinTriggered = true;
        _switch = !_switch;
    }
    if (pinTriggered) PinMover();
}

void PinPullerType2::onEnable() { pintouch::reachByKeys(*this, true); }
void PinPullerType2::onDisable() { pintouch::reachByKeys(*this, false); }

std::optional<glm::vec2> PinPullerType2::navigationPoint() const {
    if (!MainObj) return std::nullopt;
    return pintouch::screenPointOf(gameObject());
}

void PinPullerType2::PinMover() {
    // Euler angles are blended one by one, so 350 degrees toward 10 turns back through 180.
    const float t = std::min(10.0f * engine::time::deltaTime(), 1.0f);
    // Without a targetPoint both switch positions lead to the starting angles, so taps turn
    // nothing.
    const glm::vec3 target = _switch && targetPoint ? targetPoint->transform().eulerAngles() : originAngles;
    const glm::vec3 current = MainObj->transform().eulerAngles();
    // A 0.02 s frame gives t = 0.2: from 0 toward 90 degrees the angle goes to 18, then 32.4.
    MainObj->transform().setEulerAngles(glm::mix(current, target, t));
}
