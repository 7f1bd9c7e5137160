/*
 * Runs one frame of a camera that carries a BlurController and checks the blits the recording
 * device saw, in order. The cases supply the screen size, the number of iterations and the size
 * expected for the blurred picture. The test follows the picture from blit to blit, each reading
 * what the one before wrote, until it reaches the screen.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "game/effects/BlurController.h"

using testing_support::RecordedWorld;

namespace {

struct BlurCase {
    glm::ivec2 screen;
    int iterations;
    // A quarter of the screen, rounded down but at least 1 each way: 1023x767 gives 255x191, and
    // 3x2 gives 1x1 instead of an empty texture.
    glm::ivec2 blurredAt;
};

// The screen size and the iterations name the case in the test list.
void PrintTo(const BlurCase& f, std::ostream* os) {
    *os << f.screen.x << "x" << f.screen.y << "_" << f.iterations << "_iterations";
}

class BlurControllerTest : public testing::TestWithParam<BlurCase> {};

// The corners of a square reaching o from the centre. Their order counts, because offsets are
// compared index by index.
std::vector<glm::vec2> cone(float o) { return {{-o, -o}, {-o, o}, {o, o}, {o, -o}}; }

TEST_P(BlurControllerTest, ShrinksToAQuarterBlursWithWideningTapsAndCopiesBackToTheScreen) {
    const BlurCase c = GetParam();
    RecordedWorld w(R"({"objects": [{"name": "Camera", "components": [
        {"type": "Camera"}, {"type": "BlurController", "iterations": )" +
                        std::to_string(c.iterations) + "}]}]}",
                    {}, c.screen);
    w.world->frames(1);
    const auto blits = w.device().of("blit");
    // One blit shrinks, one runs per iteration and one copies back, so zero iterations still leave
    // two. The indexing below relies on this count.
    ASSERT_EQ(blits.size(), static_cast<size_t>(c.iterations) + 2);

    const auto* down = blits.front();
    EXPECT_EQ(down->source->width(), c.screen.x);  // the camera's own picture
    EXPECT_EQ(down->target->width(), c.blurredAt.x);
    EXPECT_EQ(down->target->height(), c.blurredAt.y);
    EXPECT_FALSE(down->target->hasDepth());
    EXPECT_EQ(down->offsets, cone(1.0f));
    EXPECT_EQ(down->material, &BlurController::material());
    EXPECT_EQ(down->material->shader, "fourTap");

    const engine::RenderTexture* previous = down->target;
    for (int i = 0; i < c.iterations; ++i) {
        const auto* pass = blits[static_cast<size_t>(i) + 1];
        EXPECT_EQ(pass->source, previous);
        EXPECT_NE(pass->target, previous);
        EXPECT_EQ(pass->target->width(), c.blurredAt.x);
        EXPECT_EQ(pass->target->height(), c.blurredAt.y);
        // Three iterations give 0.5, 1.1 and 1.7.
        const float o = 0.5f + static_cast<float>(i) * 0.6f;
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(pass->offsets[k].x, cone(o)[k].x) << "pass " << i;
            EXPECT_FLOAT_EQ(pass->offsets[k].y, cone(o)[k].y) << "pass " << i;
        }
        previous = pass->target;
    }
    const auto* copy = blits.back();
    EXPECT_EQ(copy->source, previous);
    EXPECT_TRUE(copy->target->isScreen());
    EXPECT_EQ(copy->material, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlurControllerTest,
                         testing::Values(BlurCase{{1023, 767}, 3, {255, 191}},
                                         BlurCase{{540, 960}, 0, {135, 240}}, BlurCase{{3, 2}, 1, {1, 1}}));

}  // namespace
