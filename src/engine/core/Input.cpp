/*
 * Queues input events as they arrive and turns them into per-frame state. Sources and
 * ScriptedInput only append to the queue; beginFrame consumes it from the front and stops early
 * when an event has to wait, which keeps the order across pointer and keys. Call it once per frame
 * before reading the state, because it also clears the previous frame's press and release flags.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::pushPointerDown(glm::vec2 p) { push({Kind::PointerDown, p}); }
void Input::pushPointerMove(glm::vec2 p) { push({Kind::PointerMove, p}); }
void Input::pushPointerUp(glm::vec2 p) { push({Kind::PointerUp, p}); }
void Input::pushKeyDown(Key key) { push({Kind::KeyDown, {}, key}); }
void Input::pushKeyUp(Key key) { push({Kind::KeyUp, {}, key}); }
void Input::pushFrameBreak() { push({Kind::FrameBreak}); }

void Input::push(const InputEvent& event) {
    queue_.push_back(event);
    if (observer_) observer_(event);
}

InputState Input::state() const {
    InputState s;
    s.pending.assign(queue_.begin(), queue_.end());
    s.pointerHeld = pointerHeld_;
    s.pointerPosition = pointerPosition_;
    for (size_t i = 0; i < keys_.size(); ++i) s.keysHeld[i] = keys_[i].held;
    return s;
}

// Fills the queue directly, so the observer does not hear restored events a second time. Press and
// release flags start cleared because they belong to a single frame.
void Input::restore(const InputState& s) {
    queue_.assign(s.pending.begin(), s.pending.end());
    pointerDown_ = pointerUp_ = false;
    pointerHeld_ = s.pointerHeld;
    pointerPosition_ = s.pointerPosition;
    for (size_t i = 0; i < keys_.size(); ++i) keys_[i] = KeyState{false, s.keysHeld[i], false};
}

void Input::beginFrame() {
    pointerDown_ = pointerUp_ = false;
    for (auto& k : keys_) k.down = k.up = false;
    bool pointerChanged = false;
    std::array<bool, static_cast<size_t>(Key::Count)> keyChanged{};
    while (!queue_.empty()) {
        const Event e = queue_.front();
        switch (e.kind) {
            case Kind::FrameBreak:
                // Removed here because the return skips the shared pop below; left in place, the
                // break would block the queue for good.
                queue_.pop_front();
                return;
            case Kind::PointerMove:
                pointerPosition_ = e.position;
                break;
            case Kind::PointerDown:
            case Kind::PointerUp: {
                const bool press = e.kind == Kind::PointerDown;
                // A dropped duplicate does not move the pointer either.
                if (press == pointerHeld_) break;  // no change: drop the duplicate
                // Returning without a pop leaves the event at the front. Down, up, down queued
                // together thus take three frames, and key events behind them wait too.
                if (pointerChanged) return;        // the second change waits for the next frame
                pointerChanged = true;
                pointerPosition_ = e.position;
                pointerHeld_ = press;
                (press ? pointerDown_ : pointerUp_) = true;
                break;
            }
            case Kind::KeyDown:
            case Kind::KeyUp: {
                const bool press = e.kind == Kind::KeyDown;
                KeyState& k = keys_[index(e.key)];
                if (press == k.held) break;
                if (keyChanged[index(e.key)]) return;
                keyChanged[index(e.key)] = true;
                k.held = press;
                (press ? k.down : k.up) = true;
                break;
            }
        }
        queue_.pop_front();
    }
}

void ScriptedInput::tap(glm::vec2 position) {
    input_.pushPointerDown(position);
    input_.pushPointerUp(position);
}

// With 4 frames from x 0 to x 100, the press falls in the first frame, moves to 25, 50, 75 and 100
// in the next four, and the release in the sixth.
void ScriptedInput::drag(glm::vec2 from, glm::vec2 to, int frames) {
    frames = std::max(frames, 1);
    input_.pushPointerDown(from);
    for (int i = 1; i <= frames; ++i) {
        input_.pushFrameBreak();
        input_.pushPointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    }
    input_.pushFrameBreak();
    input_.pushPointerUp(to);
}

// Both events are queued at once; beginFrame spreads them over two frames.
void ScriptedInput::pressKey(Key key) {
    input_.pushKeyDown(key);
    input_.pushKeyUp(key);
}

}  // namespace engine
