#pragma once

#include <memory>
#include <string>

#include "support/TestWorld.h"

namespace testing_support {

// A small game scene: a camera, a GameManager, the HUD help, the outcome pages and one level
// whose contents a test writes (the level's root object JSON). Materials for the five types
// are written too.
class LevelFixture {
public:
    explicit LevelFixture(const std::string& levelJson, int selectedLevel = 1);

    TestWorld& world() { return *world_; }
    engine::Engine& engine() { return world_->engine(); }
    engine::GameObject& object(std::string_view path);
    // Loads (or reloads) the scene and sets the level up, as a retry does.
    void start();

    TempDir dir;

private:
    std::unique_ptr<TestWorld> world_;
};

}  // namespace testing_support
