#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/TestWorld.h"

namespace {

class CountingSystem : public engine::System {
public:
    void fixedUpdate(float) override { ++steps; }
    int steps = 0;
};

struct FrameCase {
    const char* what;
    std::vector<float> frames;  // real seconds each frame took
    std::vector<int> steps;     // fixed steps each frame ran
    double gameSeconds;         // game time after them
};

TEST(FrameClockTest, ASlowFrameRunsAtMostTheMaximumFrameTimeOfStepsAndTheGameSlowsInstead) {
    constexpr float kStep = 1.0f / 60.0f;
    const FrameCase cases[] = {
        {"frames at the step", {kStep, kStep, kStep}, {1, 1, 1}, 3 * kStep},
        {"half steps gather into one", {kStep / 2, kStep / 2, kStep / 2}, {0, 1, 0}, 1.5 * kStep},
        {"a frame of two steps", {2 * kStep}, {2}, 2 * kStep},
        // A stall of half a second counts as the maximum frame time, and leaves no backlog: the
        // next ordinary frame runs one step, not the rest of the stall.
        {"a stall", {0.5f, kStep}, {2, 1}, 1.0 / 30.0 + kStep},
        {"one slow frame after another", {0.07f, 0.07f, 0.07f}, {2, 2, 2}, 3.0 / 30.0},
    };
    for (const FrameCase& c : cases) {
        testing_support::TestWorld world;
        engine::Engine& engine = world.engine();
        auto& counter = engine.addSystem(std::make_unique<CountingSystem>());
        const double start = engine.clock().time();
        std::vector<int> seen;
        for (float seconds : c.frames) {
            const int before = counter.steps;
            engine.frame(seconds);
            seen.push_back(counter.steps - before);
        }
        EXPECT_EQ(seen, c.steps) << c.what;
        EXPECT_NEAR(engine.clock().time() - start, c.gameSeconds, 1e-5) << c.what;
    }
}

}  // namespace
