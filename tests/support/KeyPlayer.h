#pragma once

#include <functional>

#include "engine/core/Input.h"
#include "engine/ui/KeyNavigation.h"
#include "support/TestWorld.h"

namespace testing_support {

// Plays with the keys as a person does: looks at what the highlight can reach and presses the
// arrows that take it there.
class KeyPlayer {
public:
    using Wanted = std::function<bool(const engine::ui::KeyNavigation::Target&)>;
    explicit KeyPlayer(TestWorld& world) : world_(world) {}

    void press(engine::Key key);
    // Holds a key down for `seconds` of the game.
    void hold(engine::Key key, double seconds);
    // Moves the highlight with arrows alone onto a target that is wanted (showing it first);
    // false when no arrow path leads there.
    bool moveTo(const Wanted& wanted);
    // Every target that arrows reach from the highlighted one.
    std::vector<engine::ui::KeyNavigation::Target> reachable();

private:
    TestWorld& world_;
};

}  // namespace testing_support
