// The engine's sweep and prune against Bullet's own: the same boxes going in, moving and going
// out must leave the same edge arrays and handles and tell the pair cache the same news in the
// same order, or the solver would meet its contacts in another order.

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCallback.h>
#include <gtest/gtest.h>

#include "engine/physics/BulletSweep.h"

namespace {

// Every pair the broadphase adds or removes, in order.
class PairLog : public btOverlappingPairCallback {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        news.emplace_back('+', a->m_uniqueId, b->m_uniqueId);
        return nullptr;
    }
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher*) override {
        news.emplace_back('-', a->m_uniqueId, b->m_uniqueId);
        return nullptr;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}

    std::vector<std::tuple<char, int, int>> news;
};

// Reads a sweep's edges and handles.
template <class Sweep>
class Inspected : public Sweep {
public:
    template <class... Args>
    explicit Inspected(Args... args) : Sweep(args...) {
        this->setOverlappingPairUserCallback(&log);
    }

    // Every edge (position and handle) of every axis, then every live handle's edge indices.
    std::vector<unsigned> state(const std::vector<btBroadphaseProxy*>& live) {
        if constexpr (std::is_base_of_v<engine::BulletSweep, Sweep>) this->settle(nullptr);
        std::vector<unsigned> out;
        for (int axis = 0; axis < 3; ++axis)
            for (unsigned i = 0; i < this->m_numHandles * 2u + 2u; ++i) {
                out.push_back(this->m_pEdges[axis][i].m_pos);
                out.push_back(this->m_pEdges[axis][i].m_handle);
            }
        for (btBroadphaseProxy* proxy : live) {
            const auto* h = static_cast<const typename Sweep::Handle*>(proxy);
            for (int axis = 0; axis < 3; ++axis) {
                out.push_back(h->m_minEdges[axis]);
                out.push_back(h->m_maxEdges[axis]);
            }
        }
        return out;
    }
    // The pair cache's pairs, in its order.
    std::vector<std::pair<int, int>> pairs() {
        std::vector<std::pair<int, int>> out;
        btBroadphasePairArray& array = this->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < array.size(); ++i) out.emplace_back(array[i].m_pProxy0->m_uniqueId, array[i].m_pProxy1->m_uniqueId);
        return out;
    }

    PairLog log;
};

struct Found : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        ids.push_back(proxy->m_uniqueId);
        return true;
    }
    std::vector<int> ids;
};

const btVector3 kWorldMin(-10, -10, -10);
const btVector3 kWorldMax(10, 10, 10);
constexpr unsigned kHandles = 512;

struct Box {
    btVector3 min, max;
};

// Both sweeps, driven by the same calls.
class TwinSweeps {
public:
    TwinSweeps() : bullet_(kWorldMin, kWorldMax, kHandles, nullptr, true), engine_(kWorldMin, kWorldMax, kHandles) {}

    void add(const Box& box) {
        bulletProxies_.push_back(bullet_.createProxy(box.min, box.max, 0, nullptr, 1, -1, nullptr));
        engineProxies_.push_back(engine_.createProxy(box.min, box.max, 0, nullptr, 1, -1, nullptr));
    }
    void move(size_t i, const Box& box) {
        bullet_.setAabb(bulletProxies_[i], box.min, box.max, nullptr);
        engine_.setAabb(engineProxies_[i], box.min, box.max, nullptr);
    }
    void remove(size_t i) {
        bullet_.destroyProxy(bulletProxies_[i], nullptr);
        engine_.destroyProxy(engineProxies_[i], nullptr);
        bulletProxies_.erase(bulletProxies_.begin() + static_cast<long>(i));
        engineProxies_.erase(engineProxies_.begin() + static_cast<long>(i));
    }
    // Both must find the same boxes.
    void query(const Box& box) {
        Found bullet, engine;
        bullet_.aabbTest(box.min, box.max, bullet);
        engine_.aabbTest(box.min, box.max, engine);
        std::sort(bullet.ids.begin(), bullet.ids.end());
        std::sort(engine.ids.begin(), engine.ids.end());
        EXPECT_EQ(bullet.ids, engine.ids);
    }
    // A world's step: the pairs of every box, found again.
    void findPairs() {
        bullet_.calculateOverlappingPairs(nullptr);
        engine_.calculateOverlappingPairs(nullptr);
    }
    size_t size() const { return bulletProxies_.size(); }

    // Stops the test at the first call after which the two differ.
    void expectSame(const std::string& after) {
        // Read first: it puts the engine's waiting boxes in, and with them their news.
        const std::vector<unsigned> bulletState = bullet_.state(bulletProxies_);
        const std::vector<unsigned> engineState = engine_.state(engineProxies_);
        ASSERT_EQ(bullet_.log.news, engine_.log.news) << after;
        ASSERT_EQ(bullet_.pairs(), engine_.pairs()) << after;
        ASSERT_EQ(bulletState, engineState) << after;
    }
    size_t news() const { return bullet_.log.news.size(); }
    size_t pairs() { return bullet_.pairs().size(); }

private:
    Inspected<bt32BitAxisSweep3> bullet_;
    Inspected<engine::BulletSweep> engine_;
    std::vector<btBroadphaseProxy*> bulletProxies_;
    std::vector<btBroadphaseProxy*> engineProxies_;
};

// A drop locked to the play plane: every one has the same depth extent.
Box drop(float x, float y, float r) { return {btVector3(x - r, y - r, -r), btVector3(x + r, y + r, r)}; }

TEST(BulletSweepTest, APileBuiltAtOnceGrownToItsMarginAndTakenDownMatchesBulletsOwn) {
    TwinSweeps sweeps;
    // A floor and two walls deeper than the drops, as a vessel is.
    sweeps.add({btVector3(-3, -1.2f, -1), btVector3(3, -1, 1)});
    sweeps.add({btVector3(-3.2f, -1, -1), btVector3(-3, 6, 1)});
    sweeps.add({btVector3(3, -1, -1), btVector3(3.2f, 6, 1)});
    // Each drop goes in at its shape's bounds and is then widened by the contact margin, as a
    // body added to the world is.
    const float r = 0.1f;
    const float margin = 0.02f;
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 14; ++column) {
            const float x = -2.6f + column * 0.4f + (row % 2) * 0.19f;
            const float y = -0.9f + row * 0.21f;
            sweeps.add(drop(x, y, r));
            sweeps.move(sweeps.size() - 1, drop(x, y, r + margin));
            sweeps.expectSame("drop " + std::to_string(sweeps.size()));
        }
    EXPECT_GT(sweeps.pairs(), 100u);  // a real pile: the drops touch their neighbours and the floor
    for (size_t i = sweeps.size(); i-- > 0;) {
        sweeps.remove(i % 3 == 0 ? i : i / 2);
        sweeps.expectSame("removal " + std::to_string(i));
    }
}

TEST(BulletSweepTest, BoxesTakenOutInARowAmongNewOnesMatchBulletsOwn) {
    // A collector takes out a dozen drops a step while a pipe makes new ones: several boxes go
    // out before the sweep is next used, some with new boxes made between them, and the handles
    // they free are made again at once.
    TwinSweeps sweeps;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-2.5f, 2.5f);
    std::vector<Box> boxes;
    sweeps.add({btVector3(-3, -1.2f, -1), btVector3(3, -1, 1)});
    boxes.push_back({btVector3(-3, -1.2f, -1), btVector3(3, -1, 1)});
    const auto newDrop = [&] {
        boxes.push_back(drop(place(random), place(random) + 2.0f, 0.1f));
        sweeps.add(boxes.back());
    };
    for (int i = 0; i < 150; ++i) newDrop();
    sweeps.expectSame("the pile going in");
    for (int step = 0; step < 80; ++step) {
        const int out = 1 + static_cast<int>(random() % 12);
        for (int k = 0; k < out && boxes.size() > 2; ++k) {
            const size_t i = 1 + random() % (boxes.size() - 1);
            sweeps.remove(i);
            boxes.erase(boxes.begin() + static_cast<long>(i));
            if (random() % 4 == 0) newDrop();
        }
        switch (step % 4) {
            case 0:  // the next step moves what is left
                for (size_t i = 1; i < boxes.size(); i += 3) {
                    const btVector3 fall(0.0f, -0.07f, 0.0f);
                    boxes[i].min += fall;
                    boxes[i].max += fall;
                    sweeps.move(i, boxes[i]);
                }
                break;
            case 1:
                sweeps.findPairs();
                break;
            case 2:
                sweeps.query({btVector3(-1, -1, -1), btVector3(1, 1, 1)});
                break;
            default:  // new drops come in their turn
                for (int k = 0; k < out; ++k) newDrop();
        }
        sweeps.expectSame("step " + std::to_string(step));
    }
}

TEST(BulletSweepTest, BoxesMovingNearAndFarGrowingAndShrinkingMatchBulletsOwn) {
    TwinSweeps sweeps;
    std::mt19937 random(24);
    std::uniform_real_distribution<float> place(-9.5f, 9.5f);
    std::uniform_real_distribution<float> size(0.05f, 1.5f);
    std::uniform_real_distribution<float> nudge(-0.05f, 0.05f);
    std::vector<Box> boxes;
    const auto someBox = [&] {
        const btVector3 low(place(random), place(random), random() % 3 == 0 ? place(random) : -0.1f);
        const btVector3 extent(size(random), size(random), low.z() == -0.1f ? 0.2f : size(random));
        return Box{low, low + extent};
    };
    for (int i = 0; i < 120; ++i) {
        boxes.push_back(someBox());
        sweeps.add(boxes.back());
    }
    sweeps.expectSame("the boxes going in");
    for (int round = 0; round < 600; ++round) {
        const size_t i = random() % boxes.size();
        Box& box = boxes[i];
        switch (round % 6) {
        case 0:  // a jump across the world
            box = someBox();
            break;
        case 1:  // grows on one side, shrinks on the other
            box.min.setX(box.min.x() - 0.3f);
            box.max.setX(std::max(box.min.x() + 0.01f, box.max.x() - 0.6f));
            break;
        case 2:  // shrinks on both sides
            box.min.setY(box.min.y() + 0.1f);
            box.max.setY(std::max(box.min.y() + 0.01f, box.max.y() - 0.1f));
            break;
        case 3:  // leaves the world: its bounds are clamped to the sentinels' range
            box.max.setY(25.0f);
            break;
        default: {  // the small step of a moving body
            const btVector3 step(nudge(random), nudge(random), 0);
            box.min += step;
            box.max += step;
        }
        }
        sweeps.move(i, box);
        sweeps.expectSame("move " + std::to_string(round));
        if (round % 50 == 49) {
            sweeps.remove(i);
            boxes.erase(boxes.begin() + static_cast<long>(i));
            sweeps.expectSame("removal after move " + std::to_string(round));
        }
        if (round % 10 == 9) {
            // A new box, then what a world does next: widens it, widens it less than the boxes
            // above it reach, shrinks it in depth, moves another box, asks what lies in a box,
            // or takes it out again.
            boxes.push_back(someBox());
            sweeps.add(boxes.back());
            const size_t last = boxes.size() - 1;
            Box& added = boxes.back();
            switch ((round / 10) % 6) {
            case 0:
                added.min -= btVector3(0.02f, 0.02f, 0.02f);
                added.max += btVector3(0.02f, 0.02f, 0.02f);
                sweeps.move(last, added);
                break;
            case 1:
                added.max += btVector3(0, 0, 0.001f);
                sweeps.move(last, added);
                break;
            case 2:
                added.min += btVector3(0, 0, 0.01f);
                added.max += btVector3(0, 0, 0.5f);
                sweeps.move(last, added);
                break;
            case 3:
                sweeps.move(i, boxes[i]);
                break;
            case 4:
                sweeps.query(someBox());
                break;
            default:
                sweeps.remove(last);
                boxes.pop_back();
            }
            sweeps.expectSame("a new box after move " + std::to_string(round));
        }
    }
    EXPECT_GT(sweeps.news(), 500u);  // the moves did meet and leave boxes
}

TEST(BulletSweepTest, BatchesOfNewBoxesTellWhatOneByOneInsertionWould) {
    // The engine's boxes wait and go in together when the sweep is next used; Bullet's go in one
    // by one. Batches of every size, of drops on a grid (so that many edges share a place), loose
    // boxes, points, deep walls and boxes leaving the world, each widened or not, then whatever
    // a world does next.
    TwinSweeps sweeps;
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> place(-9.0f, 9.0f);
    std::uniform_real_distribution<float> size(0.05f, 2.0f);
    std::vector<Box> boxes;
    const auto newBox = [&]() -> Box {
        switch (random() % 7) {
        case 6: {  // a point, the smallest box there is, anywhere in the world
            const btVector3 at(place(random), place(random), place(random));
            return {at, at};
        }
        case 0:
        case 1:
        case 2: {  // a drop on a coarse grid: the same places again and again
            const float x = -1.2f + 0.2f * static_cast<float>(random() % 12);
            const float y = -1.2f + 0.2f * static_cast<float>(random() % 12);
            return drop(x, y, 0.1f);
        }
        case 3: {  // a loose box anywhere in depth
            const btVector3 low(place(random), place(random), place(random));
            return {low, low + btVector3(size(random), size(random), size(random))};
        }
        case 4: {  // a wall, deeper and longer than the drops
            const btVector3 low(place(random), place(random), -1.0f);
            return {low, low + btVector3(0.2f, 6.0f, 2.0f)};
        }
        default:  // reaching out of the world, clamped to the sentinels' range
            return {btVector3(place(random), place(random), -0.1f), btVector3(12.0f, 15.0f, 0.1f)};
        }
    };
    for (int batch = 0; batch < 60; ++batch) {
        const int count = batch % 10 == 0 ? 120 : 1 + static_cast<int>(random() % 25);
        for (int i = 0; i < count && sweeps.size() < kHandles - 2; ++i) {
            boxes.push_back(newBox());
            sweeps.add(boxes.back());
            Box& added = boxes.back();
            switch (random() % 5) {
            case 0:  // left as made
                break;
            case 1:  // widened only in depth
                added.min -= btVector3(0, 0, 0.05f);
                sweeps.move(boxes.size() - 1, added);
                break;
            case 2:  // grown on one side, shrunk on another: goes in on its own
                added.min -= btVector3(0.3f, 0, 0);
                added.max -= btVector3(0, 0.02f, 0);
                sweeps.move(boxes.size() - 1, added);
                break;
            default:  // widened by the contact margin
                added.min -= btVector3(0.04f, 0.04f, 0.04f);
                added.max += btVector3(0.04f, 0.04f, 0.04f);
                sweeps.move(boxes.size() - 1, added);
            }
        }
        switch (batch % 5) {
        case 0:
            sweeps.findPairs();
            break;
        case 1: {  // an earlier box moves
            const size_t i = random() % boxes.size();
            boxes[i].min += btVector3(0.15f, -0.1f, 0);
            boxes[i].max += btVector3(0.15f, -0.1f, 0);
            sweeps.move(i, boxes[i]);
            break;
        }
        case 2:
            sweeps.query(newBox());
            break;
        case 3: {  // one of the new boxes goes again
            const size_t i = boxes.size() - 1 - random() % std::min(boxes.size(), static_cast<size_t>(count));
            sweeps.remove(i);
            boxes.erase(boxes.begin() + static_cast<long>(i));
            break;
        }
        default:
            break;  // only read
        }
        sweeps.expectSame("batch " + std::to_string(batch));
        while (sweeps.size() > 300) {
            const size_t i = random() % boxes.size();
            sweeps.remove(i);
            boxes.erase(boxes.begin() + static_cast<long>(i));
        }
    }
    EXPECT_GT(sweeps.pairs(), 200u);
}

}  // namespace
