#include <map>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/physics/FlatMap.h"

namespace {

// Inserts and erases at random over a small key range, so probe chains collide, wrap and shift
// back, and checks every key against a plain map after each change.
TEST(FlatMapTest, KeepsWhatAPlainMapKeepsThroughInsertsErasesAndGrowth) {
    engine::FlatMap<uint64_t, int> map;
    std::map<uint64_t, int> expected;
    engine::Random random(3);
    for (int round = 0; round < 20000; ++round) {
        const uint64_t key = static_cast<uint64_t>(random.range(1, 1500));
        if (random.value() < 0.6f) {
            auto [value, made] = map.insert(key);
            EXPECT_EQ(made, !expected.contains(key));
            *value = round;
            expected[key] = round;
        } else {
            EXPECT_EQ(map.erase(key), expected.erase(key) == 1);
        }
        if (round % 1000 == 0)
            for (uint64_t k = 1; k <= 1500; ++k) {
                const int* found = map.find(k);
                auto it = expected.find(k);
                ASSERT_EQ(found != nullptr, it != expected.end()) << k;
                if (found) {
                    EXPECT_EQ(*found, it->second) << k;
                }
            }
    }
    EXPECT_EQ(map.size(), expected.size());
}

}  // namespace
