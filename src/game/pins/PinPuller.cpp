/*
 * Turns taps and drags on a pin's touch area into movement of the pin's body. The MainPinHandler
 * above supplies body and target in onCreate and holds the _switch that says out or back; onStart
 * then records the rest position, so it has to run before the body moves. In a frame, onUpdate
 * handles taps first, then places the padlock, then moves the body as _pinType asks. A triggered
 * puller glides by itself, while the dragged kinds move only during a drag. A tapped puller can
 * also lock another pin; a locked puller refuses taps.
 */
#include "game/pins/PinPuller.h"

#include <algorithm>

#include "audio/AudioClipManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/pins/MainPinHandler.h"
#include "game/pins/PinTouch.h"
#include "platform/log/Log.h"

namespace {

using PT = PinPuller::pinType;
constexpr engine::EnumEntry<PT> kPinTypes[] = {
    {"puller", PT::puller}, {"dragger", PT::dragger}, {"DragDirection", PT::DragDirection}};

constexpr float kTouchRayLength = 100.0f;
constexpr float kPullSpeed = 25.0f;  // world units per second
constexpr int kPinTapSound = 4;
// The padlock sits in front of the pin's body, towards the camera.
constexpr glm::vec3 kLockMarkOffset{0.0f, 0.0f, -0.6f};
constexpr const char* kLockMarkPrefab = "pins/LockMark";
constexpr float kShakeSeconds = 0.4f;
constexpr float kShakeWidth = 0.18f;
// Close enough to a track's end to count as moved all the way.
constexpr float kAtEnd = 0.05f;

engine::Input& input() { return engine::Engine::current().input(); }

// Unlike std::clamp, this has a defined result when the bounds are reversed, because the lower one
// is tested first. With lower 5 and upper 2, a value of 3 gives 5 and a value of 6 gives 2.
float clampLowerFirst(float value, float lower, float upper) {
    if (value < lower) return lower;
    if (value > upper) return upper;
    return value;
}

}  // namespace

std::span<const engine::EnumEntry<PinPuller::pinType>> enumEntries(PinPuller::pinType) { return kPinTypes; }

void PinPuller::describe(engine::SchemaBuilder<PinPuller>& s) {
    s.field("_pinType", &PinPuller::_pinType)
        .field("pinToFreez", &PinPuller::pinToFreez)
        .field("freezPinToOrigin", &PinPuller::freezPinToOrigin)
        .field("carrier", &PinPuller::carrier)
        .field("carrierTargetPoint", &PinPuller::carrierTargetPoint)
        .field("dragOrig", &PinPuller::dragOrig)
        .field("dragEnd", &PinPuller::dragEnd)
        .field("speed", &PinPuller::speed)
        .field("PathObjects", &PinPuller::PathObjects)
        .method("PinPulled", &PinPuller::PinPulled)
        .method("PinFreezTo", &PinPuller::PinFreezTo)
        .validate([](const PinPuller& pin) {
            if (pin._pinType == PT::dragger && (!pin.dragOrig || !pin.dragEnd))
                throw engine::FieldError("a dragger needs dragOrig and dragEnd");
            if (pin.carrier && !pin.carrierTargetPoint)
                throw engine::FieldError("a carrier needs carrierTargetPoint");
        });
}

void PinPuller::onCreate() {
    MainPinHandlerRef = gameObject().getComponentInParent<MainPinHandler>();
    if (!MainPinHandlerRef) {
        platform::log::error("pin '" + gameObject().path() + "' has no MainPinHandler on it or above it");
        setEnabled(false);
        return;
    }
    MainPinHandlerRef->_switch = false;
    MainObj = MainPinHandlerRef->MainObj;
    targetPoint = MainPinHandlerRef->targetPoint;
}

void PinPuller::onStart() {
    if (!MainObj) return;
    originPos = MainObj->transform().position();
    if (carrier) carrierOrgPos = carrier->transform().position();
    if (_pinType == PT::dragger && dragEnd) {
        const glm::vec3 toEnd = dragEnd->transform().position() - originPos;
        // Normalizing a zero vector would give NaN, so a body already at dragEnd gets no
        // direction.
        moveDirection = glm::length(toEnd) > 0.0f ? glm::normalize(toEnd) : glm::vec3(0.0f);
    }
}

bool PinPuller::hitsThisPin(float maxDistance) const {
    const auto hits = pintouch::hitsAt(input().pointerPosition(), maxDistance);
    return std::find(hits.begin(), hits.end(), &gameObject()) != hits.end();
}

void PinPuller::onUpdate() {
    if (!MainObj || !MainPinHandlerRef) return;
    // Tested before the toggle below, so a tap that locks this very pin is not also refused in the
    // same call.
    if (input().pointerDown() && _pinType == PT::puller && isPinFreezed && hitsThisPin(kTouchRayLength)) refuseTap();
    if (input().pointerDown() && _pinType == PT::puller && !isPinFreezed) {
        // Two touch areas of one group hit by the same tap toggle the switch twice.
        for (engine::GameObject* hit : pintouch::hitsAt(input().pointerPosition(), kTouchRayLength)) {
            if (hit != &gameObject()) continue;
            AudioClipManager::Play(kPinTapSound);
            pinTriggered = true;
            MainPinHandlerRef->_switch = !MainPinHandlerRef->_switch;
            if (PinPuller* locked = pinToFreez.get()) {
                locked->pinTriggered = true;
                // With freezPinToOrigin the locked pin's switch goes off and a puller returns to
                // its originPos; otherwise it travels to its targetPoint. It needs pinTriggered as
                // well, since an untriggered puller does not move.
                if (locked->MainPinHandlerRef) locked->MainPinHandlerRef->_switch = !freezPinToOrigin;
                locked->Lock();
            }
            pintouch::hideHelpIfShowing();
        }
    }
    if (engine::GameObject* mark = LockMark.get(); mark && !engine::tween::isTweening(*mark))
        mark->transform().setPosition(MainObj->transform().position() + kLockMarkOffset);
    switch (_pinType) {
        case PT::puller:
            // pinTriggered is not cleared on arrival; PinMover keeps running and moveTowards then
            // returns the end point itself, so the body rests there.
            if (pinTriggered) PinMover();
            break;
        case PT::DragDirection: PindDraggerInDirection(); break;
        case PT::dragger: PindDragger(); break;
    }
}

// Flips the switch as a tap does, but without the sound, the lock check or the locking of
// pinToFreez, so it moves a locked puller as well.
void PinPuller::PinPulled() {
    pinTriggered = true;
    if (MainPinHandlerRef) MainPinHandlerRef->_switch = !MainPinHandlerRef->_switch;
}

void PinPuller::PinFreezTo(bool toOrigin) {
    pinTriggered = true;
    if (MainPinHandlerRef) MainPinHandlerRef->_switch = !toOrigin;
    Lock();
}

void PinPuller::Lock() {
    isPinFreezed = true;
    // Only a puller ignores taps when locked; a dragged pin stays draggable and shows nothing.
    if (_pinType == PT::puller) showLockMark();
}

void PinPuller::showLockMark() {
    if (LockMark || !MainObj) return;
    engine::Engine& engine = engine::Engine::current();
    // A failure leaves LockMark empty, so the next refused tap tries to create the mark again.
    try {
        engine::GameObject& prototype = engine.resources().prefab(kLockMarkPrefab);
        // Beside the body rather than under it: the body is scaled to the pin's shape.
        engine::Transform* parent = MainObj->transform().parent();
        LockMark = &engine.instantiate(prototype, MainObj->transform().position() + kLockMarkOffset,
                                       glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent ? &parent->gameObject() : nullptr);
    } catch (const std::exception& e) {
        // The pin stays locked; it only goes without its mark.
        platform::log::error(std::string("pin '") + gameObject().path() + "': no lock mark: " + e.what());
    }
}

void PinPuller::refuseTap() {
    // The tap is heard and the lock shakes, so a locked pin never looks like a dead one.
    AudioClipManager::Play(kPinTapSound);
    showLockMark();
    if (engine::GameObject* mark = LockMark.get()) {
        const glm::vec3 at = MainObj->transform().position() + kLockMarkOffset;
        // Put back first, so a tap in the middle of a shake does not start from a shifted mark.
        mark->transform().setPosition(at);
        engine::TweenOptions shake;
        shake.time = kShakeSeconds;
        shake.ease = static_cast<int>(engine::Ease::Punch);
        engine::tween::moveTo(*mark, at + glm::vec3(kShakeWidth, 0.0f, 0.0f), shake);
    }
}

bool PinPuller::HasMoveLeft() const {
    if (!enabled() || !gameObject().activeInHierarchy() || !MainObj) return false;
    switch (_pinType) {
        case PT::puller: return !isPinFreezed && !pinTriggered;
        case PT::dragger:
            // At 0.04 units from dragEnd the pin counts as done, at 0.06 it does not. Without a
            // dragEnd there is no end to reach, so a move is left.
            return !dragEnd || glm::distance(MainObj->transform().position(), dragEnd->transform().position()) > kAtEnd;
        // Dragged to one of its markers and let go: it glides only while held, so where the
        // finger left it is where it stays.
        case PT::DragDirection: return PinTargetPosition == glm::vec3(0.0f) || dragStarted;
    }
    return false;
}

// Needs MainObj and MainPinHandlerRef, which onUpdate checks beforehand. A 0.02 s frame gives a
// step of 25 * 0.02 = 0.5 units, so 5 units take ten frames.
void PinPuller::PinMover() {
    const float step = kPullSpeed * engine::time::deltaTime();
    engine::Transform& body = MainObj->transform();
    if (!MainPinHandlerRef->_switch) {
        body.setPosition(pintouch::moveTowards(body.position(), originPos, step));
        return;
    }
    if (targetPoint) body.setPosition(pintouch::moveTowards(body.position(), targetPoint->transform().position(), step));
    if (carrier && carrierTargetPoint)
        carrier->transform().setPosition(pintouch::moveTowards(carrier->transform().position(),
                                                               carrierTargetPoint->transform().position(), step));
}

// Keeps the pointer's start in screen units and the body's in world units, so PindDragger can work
// from the drag's total distance.
void PinPuller::beginDragIfHit() {
    if (!input().pointerDown() || !hitsThisPin(kTouchRayLength)) return;
    dragStarted = true;
    initPos = glm::vec3(input().pointerPosition(), 0.0f);
    defaultPos = MainObj->transform().position();
    pintouch::hideHelpIfShowing();
}

void PinPuller::PindDragger() {
    beginDragIfHit();
    if (input().pointerHeld() && dragStarted && dragOrig && dragEnd) {
        const glm::vec2 pointer = input().pointerPosition();
        float factor = speed;
        // A target at another x means a sideways track: a pointer going from 300 to 400 gives
        // -100, times -0.02 is 2 units along moveDirection. Otherwise y counts: 300 to 200 gives
        // 100, times the default speed 0.02 is also 2.
        if (targetPoint && targetPoint->transform().position().x != MainObj->transform().position().x) {
            draggedDistance = initPos.x - pointer.x;
            factor = -0.02f;
            speed = -0.02f;
        } else {
            draggedDistance = initPos.y - pointer.y;
        }
        NewPosition = defaultPos + moveDirection * (draggedDistance * factor);
        const glm::vec3 from = dragOrig->transform().position();
        const glm::vec3 to = dragEnd->transform().position();
        // The bounds expect dragEnd to have the larger x and the smaller y. With dragOrig at (0,
        // 5) and dragEnd at (3, 1), x stays within 0 to 3 and y within 1 to 5.
        NewPosition.x = clampLowerFirst(NewPosition.x, from.x, to.x);
        NewPosition.y = clampLowerFirst(NewPosition.y, to.y, from.y);
        MainObj->transform().setPosition(NewPosition);
    }
    if (input().pointerUp()) dragStarted = false;
}

void PinPuller::PindDraggerInDirection() {
    beginDragIfHit();
    if (input().pointerHeld() && dragStarted) {
        for (engine::GameObject* hit : pintouch::hitsAt(input().pointerPosition(), kTouchRayLength)) {
            // The break leaves only the marker loop, so with several markers under the pointer the
            // last one in the hit list wins.
            for (const auto& marker : PathObjects) {
                if (marker.get() != hit) continue;
                PinTargetPosition = marker->transform().position();
                TargetRotationObj = marker;
                break;
            }
        }
    }
    // Zero stands for no marker yet, so a marker exactly at the world origin reads as none.
    if (PinTargetPosition != glm::vec3(0.0f) && dragStarted) {
        engine::Transform& body = MainObj->transform();
        // A share of the remaining way: a 0.02 s frame covers 0.2 of it, so 5 units shrink to 4,
        // then 3.2. The cap keeps frames longer than 0.1 s from overshooting.
        const float move = std::min(10.0f * engine::time::deltaTime(), 1.0f);
        body.setPosition(glm::mix(body.position(), PinTargetPosition, move));
        if (TargetRotationObj) {
            // The turn speeds up with the time since the app started: instant after 10 s.
            const float turn = std::min(0.1f * static_cast<float>(engine::time::now()), 1.0f);
            const glm::quat target = TargetRotationObj->transform().rotation();
            glm::quat from = body.rotation();
            // A quaternion and its negative are the same rotation, but glm::mix does not pick the
            // shorter arc by itself; flipping the sign does.
            if (glm::dot(from, target) < 0.0f) from = -from;
            body.setRotation(glm::normalize(glm::mix(from, target, turn)));
        }
    }
    if (input().pointerUp()) dragStarted = false;
}
