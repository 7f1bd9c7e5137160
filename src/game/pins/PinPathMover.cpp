/*
 * Moves a body along a list of points, one fixed step per frame, and turns it to its heading if
 * asked. onStart must have filled path first, since both moves return at once while it is empty. A
 * tap on the pin, or a call to PinPulled, picks the direction and starts a run, which onUpdate
 * carries on until clampedAtEnd ends it. The arrow keys take the same steps without a pull.
 */
#include "game/pins/PinPathMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "game/pins/PinTouch.h"
#include "platform/log/Log.h"

void PinPathMover::describe(engine::SchemaBuilder<PinPathMover>& s) {
    s.field("pathPoints", &PinPathMover::pathPoints)
        .field("pathMoveObj", &PinPathMover::pathMoveObj)
        .field("speed", &PinPathMover::speed)
        .field("pathOrientation", &PinPathMover::pathOrientation)
        .method("PinPulled", &PinPathMover::PinPulled)
        .validate([](const PinPathMover& mover) {
            if (!mover.pathMoveObj) throw engine::FieldError("a path mover needs pathMoveObj");
            if (mover.pathPoints.empty()) throw engine::FieldError("a path mover needs at least one of pathPoints");
        });
}

void PinPathMover::onStart() {
    path.clear();
    // World positions are copied once, so points that move later do not bend the path. An unset
    // point becomes the world origin, which keeps the indices in line with pathPoints.
    for (const auto& point : pathPoints) path.push_back(point ? point->transform().position() : glm::vec3(0.0f));
}

void PinPathMover::onEnable() { pintouch::reachByKeys(*this, true); }
void PinPathMover::onDisable() { pintouch::reachByKeys(*this, false); }

std::optional<glm::vec2> PinPathMover::navigationPoint() const {
    // Tapped through the main camera, as a finger taps it.
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    return pintouch::screenPointOf(gameObject(), camera);
}

void PinPathMover::PinPulled() {
    // A pull in mid-run turns the body round where it is, because myPathIndex is left alone here.
    pinTriggered = true;
    _switch = !_switch;
}

void PinPathMover::onUpdate() {
    const engine::Input& input = engine::Engine::current().input();
    if (input.pointerDown() && pintouch::touchesTheLevel()) {
        const engine::Camera* camera = engine::Camera::main();
        platform::log::error("hit check on pin" + (camera ? camera->gameObject().name() : std::string()));
        if (camera) {
            const glm::vec3 world = camera->screenToWorldPoint(glm::vec3(input.pointerPosition(), 0.0f));
            auto hit = engine::Physics2D::get().overlapPoint(glm::vec2(world));
            if (hit && hit->object == &gameObject()) {
                platform::log::error("hits " + hit->object->tag());
                if (hit->object->compareTag("Pin")) PinPulled();
            }
        }
    }
    if (pinTriggered) {
        if (_switch) MoveForward();
        else MoveBackwards();
    }
    // A held key adds its own step to that of a run, so a forward run with Right held moves twice
    // in a frame.
    if (input.keyHeld(engine::Key::Right)) MoveForward();
    if (input.keyHeld(engine::Key::Left)) MoveBackwards();
}

// Tells whether the run is over, and otherwise leaves myPathIndex valid for path. With three
// points, reaching the last one forwards makes the index 3; the next forward call sets it back to
// 2, clears pinTriggered and returns true. If a pull reverses the run first, the backward call
// also sets 3 to 2 but returns false, so the body moves on.
bool PinPathMover::clampedAtEnd(bool forward) {
    const int last = static_cast<int>(path.size()) - 1;
    const bool beyond = forward ? myPathIndex > last : myPathIndex < 0;
    // A run reversed right after it passed an end starts beyond the other end: bring it back.
    if (beyond || myPathIndex > last || myPathIndex < 0) {
        if (beyond) {
            platform::log::error(std::string(forward ? "myPathIndex exceeds " : "myPathIndex lesser ") +
                                 std::to_string(myPathIndex));
            myPathIndex = std::clamp(myPathIndex, 0, std::max(last, 0));
            pinTriggered = false;
            return true;
        }
        myPathIndex = std::clamp(myPathIndex, 0, std::max(last, 0));
    }
    return false;
}

// Callers must have checked path and pathMoveObj and called clampedAtEnd, since the index is used
// here unchecked.
void PinPathMover::step(float headingOffsetDegrees) {
    engine::Transform& body = pathMoveObj->transform();
    const glm::vec3 target = path[static_cast<size_t>(myPathIndex)];
    const glm::vec3 toTarget = target - body.position();
    // Normalizing a zero vector would give NaN and spoil the position, so a body exactly on its
    // target gets no direction.
    dirr = glm::length(toTarget) > 0.0f ? glm::normalize(toTarget) : glm::vec3(0.0f);
    // A fixed distance a frame, whatever the frame time.
    body.setPosition(body.position() + dirr * speed);
    if (pathOrientation) {
        // The offset keeps the body from flipping on the way back: moving left gives 180 degrees,
        // and -180 brings that to 0, the heading it had going right.
        const float heading = std::atan2(dirr.y, dirr.x) * 57.29578f + headingOffsetDegrees;
        const glm::quat target_rotation = engine::Transform::quatFromEuler({0.0f, 0.0f, heading});
        glm::quat from = body.rotation();
        // A quaternion and its negative are the same rotation; matching signs makes the blend take
        // the shorter way round.
        if (glm::dot(from, target_rotation) < 0.0f) from = -from;
        // Here speed is the share of the turn made per frame, so 1 or more turns the body at once.
        body.setRotation(glm::normalize(glm::mix(from, target_rotation, std::clamp(speed, 0.0f, 1.0f))));
    }
}

void PinPathMover::MoveForward() {
    // clampedAtEnd comes last because it can change the index and end the run.
    if (path.empty() || !pathMoveObj || clampedAtEnd(true)) return;
    step(0.0f);
    if (glm::distance(pathMoveObj->transform().position(), path[static_cast<size_t>(myPathIndex)]) < 0.1f)
        ++myPathIndex;
}

void PinPathMover::MoveBackwards() {
    if (path.empty() || !pathMoveObj || clampedAtEnd(false)) return;
    step(-180.0f);
    if (glm::distance(pathMoveObj->transform().position(), path[static_cast<size_t>(myPathIndex)]) < 0.1f)
        --myPathIndex;
}

void PathCube::onStart() {
    // Only the drawing of this object is switched off and it stays active, while its first child
    // is deactivated as a whole.
    if (auto* mesh = gameObject().getComponent<engine::MeshRenderer>()) mesh->setEnabled(false);
    if (gameObject().childCount() > 0) gameObject().child(0).setActive(false);
}
