#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

class Button;

// Something in the scene that keys reach as a finger would (a pin, say). Whoever owns one adds
// it to the running KeyNavigation while it can be touched and takes it out after.
class NavigationTarget {
public:
    virtual ~NavigationTarget();
    // Where a tap on it lands, in screen pixels (y up); none while it cannot be reached.
    virtual std::optional<glm::vec2> navigationPoint() const = 0;
    // Dragged rather than tapped: Confirm takes hold of it, the arrows drag it while held, and
    // Confirm lets go.
    virtual bool navigationDrags() const { return false; }
};

// Play without a pointer: the arrow keys (or a pad's stick) move a highlight between what can be
// touched on screen (the buttons of the pages on top, and the scene's targets not under a page),
// Confirm presses a button or taps a target, and takes hold of a target that drags. The first
// key shows the highlight; the first pointer event of a player with a mouse or a finger hides
// it, so they never see it. Taps and drags reach the scene as pointer events at the target's
// point, so the scene knows no difference from a finger.
class KeyNavigation : public System, public RenderOverlay {
public:
    struct Target {
        Rect rect;  // screen pixels, y up
        Ref<Button> button;
        NavigationTarget* scene = nullptr;
        bool drags = false;
        glm::vec2 center() const { return rect.center(); }
    };
    enum class Direction { Left, Right, Up, Down };

    KeyNavigation();
    ~KeyNavigation() override;
    // The running engine's navigation, or null.
    static KeyNavigation* current();

    void add(NavigationTarget& target);
    void remove(NavigationTarget& target);

    // What keys can reach now, buttons first, in drawing order.
    std::vector<Target> targets() const;
    bool shown() const { return shown_; }
    // The highlighted target, while the highlight shows and its target is still there.
    std::optional<Target> highlighted() const;
    // Whether a target that drags is held.
    bool holding() const { return holding_; }

    // The target a key moves to from `from` in `direction`: the nearest one that lies that way,
    // with targets off to the side counted farther. `from` itself when none lies that way.
    static size_t step(const std::vector<Target>& targets, size_t from, Direction direction);

    void beginFrame() override;
    void drawOverlay(RenderDevice& device, const RenderTexture& screen) override;

private:
    std::optional<size_t> find(const std::vector<Target>& list) const;
    void highlight(const Target& target);
    void press(const Target& target);
    void letGo();
    bool playerPointed();

    std::vector<NavigationTarget*> scene_;
    bool shown_ = false;
    Ref<Button> button_;
    NavigationTarget* sceneTarget_ = nullptr;
    bool holding_ = false;
    glm::vec2 dragAt_{0.0f};
    // Where the pointer events this made put the pointer; anything else there is a player's.
    std::optional<glm::vec2> ownPointer_;
    glm::vec2 lastPointer_{0.0f};
    // The arrow held down, for its repeats, and how long it has been held since the last move.
    std::optional<Direction> repeatWay_;
    double heldFor_ = 0.0;
    double lastTime_ = 0.0;
    std::vector<ScreenVertex> shapes_;
};

}  // namespace engine::ui
