// The dispatcher's contact records and pair algorithms past Bullet's first pool: more pools come
// as each fills, every record lies in one of them, and records freed in any order are made again
// without another pool.

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <gtest/gtest.h>

#include "engine/physics/BulletDispatcher.h"

namespace {

// Bullet's first pools hold 4096 of each; this many is a pouring pile's worth of pairs.
constexpr int kRecords = 4096 * 2 + 100;

class DispatcherPoolsTest : public ::testing::Test {
protected:
    DispatcherPoolsTest() {
        a_.setCollisionShape(&ball_);
        b_.setCollisionShape(&ball_);
    }

    btSphereShape ball_{0.1f};
    btCollisionObject a_, b_;
    btDefaultCollisionConfiguration configuration_;
    engine::BulletDispatcher dispatcher_{&configuration_};
};

TEST_F(DispatcherPoolsTest, ContactRecordsPastTheFirstPoolComeFromMorePoolsAndAreMadeAgain) {
    std::vector<btPersistentManifold*> made;
    for (int i = 0; i < kRecords; ++i) made.push_back(dispatcher_.getNewManifold(&a_, &b_));
    EXPECT_EQ(dispatcher_.manifoldPools(), 3u);
    ASSERT_EQ(dispatcher_.getNumManifolds(), kRecords);
    // Each a record of its own, set up as Bullet sets one up.
    std::vector<btPersistentManifold*> sorted = made;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    for (int i = 0; i < kRecords; i += 997) {
        EXPECT_EQ(made[i]->getBody0(), &a_);
        EXPECT_EQ(made[i]->getNumContacts(), 0);
        EXPECT_EQ(dispatcher_.getManifoldByIndexInternal(made[i]->m_index1a), made[i]);
    }

    // Freed in any order, from every pool, then made again: the pools have room for them all.
    std::shuffle(made.begin(), made.end(), std::mt19937(5));
    for (size_t i = 0; i < made.size() / 2; ++i) dispatcher_.releaseManifold(made[i]);
    made.erase(made.begin(), made.begin() + static_cast<long>(made.size() / 2));
    for (btPersistentManifold* m : made)
        EXPECT_EQ(dispatcher_.getManifoldByIndexInternal(m->m_index1a), m);
    while (static_cast<int>(made.size()) < kRecords)
        made.push_back(dispatcher_.getNewManifold(&a_, &b_));
    EXPECT_EQ(dispatcher_.manifoldPools(), 3u);
    for (btPersistentManifold* m : made) dispatcher_.releaseManifold(m);
    EXPECT_EQ(dispatcher_.getNumManifolds(), 0);
}

TEST_F(DispatcherPoolsTest,
       AlgorithmsPastTheFirstPoolComeFromMorePoolsAndOversizedOnesFromTheHeap) {
    const int size = 64;
    std::vector<void*> made;
    for (int i = 0; i < kRecords; ++i) {
        made.push_back(dispatcher_.allocateCollisionAlgorithm(size));
        // Written all through: a block shared with another would be caught by the sanitizers.
        std::fill_n(static_cast<unsigned char*>(made.back()), size, static_cast<unsigned char>(i));
    }
    EXPECT_EQ(dispatcher_.algorithmPools(), 3u);
    std::vector<void*> sorted = made;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // Bigger than any pool's blocks: the heap's, and back to the heap.
    void* big = dispatcher_.allocateCollisionAlgorithm(1 << 16);
    std::fill_n(static_cast<unsigned char*>(big), 1 << 16, 0);
    dispatcher_.freeCollisionAlgorithm(big);

    std::shuffle(made.begin(), made.end(), std::mt19937(9));
    for (void* m : made) dispatcher_.freeCollisionAlgorithm(m);
    for (int i = 0; i < kRecords; ++i) made[i] = dispatcher_.allocateCollisionAlgorithm(size);
    EXPECT_EQ(dispatcher_.algorithmPools(), 3u);
    for (void* m : made) dispatcher_.freeCollisionAlgorithm(m);
}

}  // namespace
