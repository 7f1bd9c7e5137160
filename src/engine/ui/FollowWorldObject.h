#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine

namespace engine::ui {

// Keeps a UI element over an object of the scene as the main camera sees it: a pointing hand on
// a pin, a label over a character. The element's pivot goes to the object's screen point moved by
// `offset` reference pixels. Its parents up to the canvas must fill the canvas (as pages and the
// HUD do). `targetPath` finds the object by its path in the running scene when it lies in
// another file than the element. With no target or no camera the element stays where it is.
class FollowWorldObject : public Component {
public:
    Ref<GameObject> target;
    std::string targetPath;
    glm::vec2 offset{0.0f, 0.0f};

    static void describe(SchemaBuilder<FollowWorldObject>& s);
    void onEnable() override { follow(); }
    void onUpdate() override { follow(); }

private:
    void follow();
};

// Asks the window to draw no more than `framesPerSecond` frames a second while this object is
// shown: a page where only a pulse moves needs no more.
class FrameRateWhileShown : public Component {
public:
    int framesPerSecond = 30;

    static void describe(SchemaBuilder<FrameRateWhileShown>& s);
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine::ui
