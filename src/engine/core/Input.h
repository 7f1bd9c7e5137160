#pragma once

#include <array>
#include <deque>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Confirm is Enter, Space or a pad's A button: what presses the highlighted thing.
enum class Key { Back, Left, Right, Up, Down, Confirm, Count };

// One thing a source tells the input, in the order it told it.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, FrameBreak };
    Kind kind = Kind::PointerMove;
    glm::vec2 position{0.0f};
    Key key = Key::Back;
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// The whole state of the input between two frames: what is held and what still waits.
struct InputState {
    std::vector<InputEvent> pending;
    bool pointerHeld = false;
    glm::vec2 pointerPosition{0.0f};
    std::array<bool, static_cast<size_t>(Key::Count)> keysHeld{};
};

// The primary pointer (first finger or primary mouse button, screen pixels, y up), the back key,
// the arrow keys and the confirm key. Sources push events; each frame applies them in order, with at most one
// press or release of the pointer and of each key per frame, so a tap is never lost.
class Input {
public:
    void pushPointerDown(glm::vec2 position);
    void pushPointerMove(glm::vec2 position);
    void pushPointerUp(glm::vec2 position);
    void pushKeyDown(Key key);
    void pushKeyUp(Key key);
    // Events after a frame break are applied no earlier than the next frame (scripted drags).
    void pushFrameBreak();
    void push(const InputEvent& event);
    // Hears every event as it is pushed (a replay recorder); empty to stop.
    void setObserver(std::function<void(const InputEvent&)> observer) { observer_ = std::move(observer); }

    InputState state() const;
    void restore(const InputState& state);

    void beginFrame();

    bool pointerDown() const { return pointerDown_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerUp() const { return pointerUp_; }
    glm::vec2 pointerPosition() const { return pointerPosition_; }
    bool keyDown(Key key) const { return keys_[index(key)].down; }
    bool keyHeld(Key key) const { return keys_[index(key)].held; }
    bool keyUp(Key key) const { return keys_[index(key)].up; }
    bool hasPendingEvents() const { return !queue_.empty(); }

private:
    using Kind = InputEvent::Kind;
    using Event = InputEvent;
    struct KeyState {
        bool down = false, held = false, up = false;
    };
    static size_t index(Key key) { return static_cast<size_t>(key); }

    std::deque<Event> queue_;
    std::function<void(const InputEvent&)> observer_;
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    glm::vec2 pointerPosition_{0.0f};
    std::array<KeyState, static_cast<size_t>(Key::Count)> keys_{};
};

// Drives Input from a test or a tool: taps and drags at screen points.
class ScriptedInput {
public:
    explicit ScriptedInput(Input& input) : input_(input) {}
    void tap(glm::vec2 position);
    // Presses at `from`, moves to `to` over `frames` frames and releases there.
    void drag(glm::vec2 from, glm::vec2 to, int frames);
    void pressKey(Key key);

private:
    Input& input_;
};

}  // namespace engine
