#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ads/config/Downloads.h"
#include "engine/render/DownloadedImage.h"
#include "engine/render/Texture.h"

namespace {

std::shared_ptr<engine::Texture> picture(int w, int h) {
    return std::make_shared<engine::Texture>(w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 9));
}

// Promotions of the largest kind, each kept at the canvas' size (4.7 MB instead of 67 MB), are
// taken until the default 64 MB are held; the next one is refused until one is let go.
TEST(ImageBudgetTest, ImagesInUseAreCountedTogetherAndFreedOnesNoLonger) {
    ImageBudget budget;
    const engine::ImageSize kept = engine::keptSize({4096, 4096}, {1080, 1920});
    EXPECT_EQ(kept.bytes(), 1080u * 1080 * 4);
    std::vector<std::shared_ptr<engine::Texture>> shown;
    while (budget.admits(kept.bytes()) && shown.size() < 100) {
        shown.push_back(picture(kept.width, kept.height));
        budget.hold(shown.back());
    }
    EXPECT_EQ(shown.size(), ImageBudget::kDefaultBytes / kept.bytes());
    EXPECT_EQ(budget.held(), shown.size() * kept.bytes());
    shown.pop_back();
    EXPECT_EQ(budget.held(), shown.size() * kept.bytes());
    EXPECT_TRUE(budget.admits(kept.bytes()));
}

}  // namespace
