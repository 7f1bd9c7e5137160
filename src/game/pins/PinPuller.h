#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Schema.h"

namespace engine {
class GameObject;
// A forward declaration is enough because describe takes the builder by reference; the source file
// that defines describe needs the full template.
template <class T>
class SchemaBuilder;
}  // namespace engine
class MainPinHandler;

// A touch area of a pin: pulled out and pushed back by taps, dragged along a track, or glided to
// the path marker under the finger.
class PinPuller : public engine::Component {
public:
    enum class pinType { puller, dragger, DragDirection };

    pinType _pinType = pinType::puller;
    engine::Ref<MainPinHandler> MainPinHandlerRef;
    engine::Ref<engine::GameObject> MainObj;
    engine::Ref<engine::GameObject> targetPoint;
    glm::vec3 originPos{0.0f};
    bool pinTriggered = false;
    bool isPinFreezed = false;
    engine::Ref<PinPuller> pinToFreez;
    bool freezPinToOrigin = false;
    engine::Ref<engine::GameObject> carrier;
    engine::Ref<engine::GameObject> carrierTargetPoint;
    glm::vec3 carrierOrgPos{0.0f};
    engine::Ref<engine::GameObject> dragOrig;
    engine::Ref<engine::GameObject> dragEnd;
    glm::vec3 moveDirection{0.0f};
    bool dragStarted = false;
    glm::vec3 initPos{0.0f};
    glm::vec3 defaultPos{0.0f};
    float draggedDistance = 0.0f;
    float speed = 0.02f;
    glm::vec3 NewPosition{0.0f};
    std::vector<engine::Ref<engine::GameObject>> PathObjects;
    glm::vec3 PinTargetPosition{0.0f};
    engine::Ref<engine::GameObject> TargetRotationObj;
    // The padlock drawn on the pin's body once another pin has locked it.
    engine::Ref<engine::GameObject> LockMark;

    void PinPulled();
    void PinFreezTo(bool toOrigin);
    void PinMover();
    void PindDragger();
    void PindDraggerInDirection();
    // Locks the pin: it ignores taps from now on and shows a padlock.
    void Lock();
    // Whether the player can still do something with this pin that may change the level.
    bool HasMoveLeft() const;

    static void describe(engine::SchemaBuilder<PinPuller>& s);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    bool hitsThisPin(float maxDistance) const;
    void beginDragIfHit();
    void showLockMark();
    void refuseTap();
};

// The argument's type selects this overload among those for other enums.
std::span<const engine::EnumEntry<PinPuller::pinType>> enumEntries(PinPuller::pinType);
