/*
 * Adapts the shell's input interface to the engine's: positions pass through unchanged, and keys
 * are mapped by name. Nothing is queued here, so each call reaches the engine's input at once.
 */
#pragma once

#include "engine/core/Input.h"
#include "platform/shell/Shell.h"

namespace app {

// Hands the shell's pointer and keys to the engine's input, in the order they came.
class ShellInput final : public platform::InputSink {
public:
    explicit ShellInput(engine::Input& input) : input_(input) {}
    void pointerDown(glm::vec2 position) override { input_.pushPointerDown(position); }
    void pointerMove(glm::vec2 position) override { input_.pushPointerMove(position); }
    void pointerUp(glm::vec2 position) override { input_.pushPointerUp(position); }
    void keyDown(platform::ShellKey key) override { input_.pushKeyDown(toEngine(key)); }
    void keyUp(platform::ShellKey key) override { input_.pushKeyUp(toEngine(key)); }

    // Maps by name rather than by casting, so the two enums need not share an order. The return
    // after the switch covers a value outside the named keys.
    static engine::Key toEngine(platform::ShellKey key) {
        switch (key) {
            case platform::ShellKey::Back: return engine::Key::Back;
            case platform::ShellKey::Left: return engine::Key::Left;
            case platform::ShellKey::Right: return engine::Key::Right;
            case platform::ShellKey::Up: return engine::Key::Up;
            case platform::ShellKey::Down: return engine::Key::Down;
        }
        return engine::Key::Back;
    }

private:
    // Not owned: the engine's input must outlive this object.
    engine::Input& input_;
};

}  // namespace app
