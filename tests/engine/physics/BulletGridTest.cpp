// The grid broadphase against the engine's sweep and prune: driven by the same calls, the pair
// cache must hold the same pairs after every one (in whatever order), and the queries must find
// the boxes they reach. Then a drop falling onto a resting pile in a Bullet world on the grid.

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/BulletGrid.h"
#include "engine/physics/BulletSweep.h"

namespace {

const btVector3 kWorldMin(-10, -10, -10);
const btVector3 kWorldMax(10, 10, 10);

struct Box {
    btVector3 min, max;
};

// A box's label is its user pointer: the two broadphases number their proxies differently.
intptr_t labelOf(const btBroadphaseProxy* proxy) {
    return reinterpret_cast<intptr_t>(proxy->m_clientObject);
}

struct Found : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        labels.insert(labelOf(proxy));
        return true;
    }
    std::set<intptr_t> labels;
};

// The boxes a ray (or a box cast along it) really reaches, of those the broadphase offers.
struct RayFound : btBroadphaseRayCallback {
    RayFound(const btVector3& rayFrom, const btVector3& rayTo, const btVector3& castLow,
             const btVector3& castHigh)
        : from(rayFrom), to(rayTo), low(castLow), high(castHigh) {
        const btVector3 d = to - from;
        for (int axis = 0; axis < 3; ++axis)
            m_rayDirectionInverse[axis] = d[axis] == 0 ? BT_LARGE_FLOAT : 1 / d[axis];
        for (int axis = 0; axis < 3; ++axis) m_signs[axis] = m_rayDirectionInverse[axis] < 0;
        m_lambda_max = 1;
    }
    bool reaches(const btVector3& min, const btVector3& max) const {
        btScalar param = 1;
        btVector3 normal;
        return btRayAabb(from, to, min - high, max - low, param, normal);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (reaches(proxy->m_aabbMin, proxy->m_aabbMax)) labels.insert(labelOf(proxy));
        return true;
    }
    btVector3 from, to, low, high;
    std::set<intptr_t> labels;
};

// Both broadphases, driven by the same calls; each box has a filter group and mask.
class Twins {
public:
    explicit Twins(btScalar cell = 0.5f)
        : sweep_(kWorldMin, kWorldMax, 1024), grid_(kWorldMin, kWorldMax, cell) {}

    void add(const Box& box, int group = 1, int mask = -1) {
        void* label = reinterpret_cast<void*>(static_cast<intptr_t>(++nextLabel_));
        sweeps_.push_back(sweep_.createProxy(box.min, box.max, 0, label, group, mask, nullptr));
        grids_.push_back(grid_.createProxy(box.min, box.max, 0, label, group, mask, nullptr));
        boxes_.push_back(box);
        labels_.push_back(nextLabel_);
    }
    void move(size_t i, const Box& box) {
        sweep_.setAabb(sweeps_[i], box.min, box.max, nullptr);
        grid_.setAabb(grids_[i], box.min, box.max, nullptr);
        boxes_[i] = box;
    }
    void remove(size_t i) {
        sweep_.destroyProxy(sweeps_[i], nullptr);
        grid_.destroyProxy(grids_[i], nullptr);
        boxes_.erase(boxes_.begin() + static_cast<long>(i));
        labels_.erase(labels_.begin() + static_cast<long>(i));
        sweeps_.erase(sweeps_.begin() + static_cast<long>(i));
        grids_.erase(grids_.begin() + static_cast<long>(i));
    }
    size_t size() const { return grids_.size(); }
    size_t pairs() { return pairsOf(sweep_).size(); }

    // A world's step finds the pairs, then reads them: both must hold the same.
    void expectSamePairs(const std::string& after) {
        sweep_.calculateOverlappingPairs(nullptr);
        grid_.calculateOverlappingPairs(nullptr);
        ASSERT_EQ(pairsOf(sweep_), pairsOf(grid_)) << after;
    }
    // Before the pass as after it, a query finds the boxes where they are now. (Bullet's sweep
    // leaves a box's bounds unset until its first move, so the boxes' own bounds are the answer.)
    void expectFound(const Box& query, const std::string& what) {
        std::set<intptr_t> expected;
        for (size_t i = 0; i < boxes_.size(); ++i)
            if (TestAabbAgainstAabb2(query.min, query.max, boxes_[i].min, boxes_[i].max))
                expected.insert(labels_[i]);
        Found found;
        grid_.aabbTest(query.min, query.max, found);
        EXPECT_EQ(expected, found.labels) << what;
    }
    // Returns how many boxes the ray reaches.
    size_t expectRayFound(const btVector3& from, const btVector3& to, const btVector3& low,
                          const btVector3& high, const std::string& what) {
        RayFound found(from, to, low, high);
        std::set<intptr_t> expected;
        for (size_t i = 0; i < boxes_.size(); ++i)
            if (found.reaches(boxes_[i].min, boxes_[i].max)) expected.insert(labels_[i]);
        grid_.rayTest(from, to, found, low, high);
        EXPECT_EQ(expected, found.labels) << what;
        return expected.size();
    }

private:
    static std::set<std::pair<intptr_t, intptr_t>> pairsOf(btBroadphaseInterface& broadphase) {
        std::set<std::pair<intptr_t, intptr_t>> out;
        btBroadphasePairArray& array =
            broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < array.size(); ++i) {
            const intptr_t a = labelOf(array[i].m_pProxy0), b = labelOf(array[i].m_pProxy1);
            out.emplace(std::min(a, b), std::max(a, b));
        }
        return out;
    }

    engine::BulletSweep sweep_;
    engine::BulletGrid grid_;
    std::vector<btBroadphaseProxy*> sweeps_;
    std::vector<btBroadphaseProxy*> grids_;
    std::vector<Box> boxes_;
    std::vector<intptr_t> labels_;
    intptr_t nextLabel_ = 0;
};

// A drop locked to the play plane: every one has the same depth extent.
Box drop(float x, float y, float r) {
    return {btVector3(x - r, y - r, -r), btVector3(x + r, y + r, r)};
}

TEST(BulletGridTest, BoxesMadeMovedGrownShrunkAndDestroyedPairAsInTheSweep) {
    // One cell size much smaller than most boxes, one about a drop's, one larger than the world
    // holds boxes: listed in many cells, in few, and on the list of large boxes.
    for (const btScalar cell : {0.05f, 0.5f, 4.0f}) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        Twins twins(cell);
        std::mt19937 random(24);
        std::uniform_real_distribution<float> place(-9.5f, 9.5f);
        std::uniform_real_distribution<float> size(0.05f, 1.5f);
        std::uniform_real_distribution<float> nudge(-0.08f, 0.08f);
        const auto someBox = [&] {
            // Most in the play plane, some anywhere in depth, a few spanning much of the world.
            const btVector3 low(place(random), place(random),
                                random() % 3 == 0 ? place(random) : -0.1f);
            const float scale = random() % 15 == 0 ? 8.0f : 1.0f;
            const btVector3 extent(size(random) * scale, size(random),
                                   low.z() == -0.1f ? 0.2f : size(random));
            return Box{low, low + extent};
        };
        std::vector<Box> boxes;
        for (int i = 0; i < 150; ++i) {
            boxes.push_back(someBox());
            twins.add(boxes.back());
        }
        twins.expectSamePairs("the boxes going in");
        for (int round = 0; round < 900; ++round) {
            const size_t i = random() % boxes.size();
            Box& box = boxes[i];
            switch (round % 7) {
                case 0:  // a jump across the world
                    box = someBox();
                    break;
                case 1:  // grows on one side, shrinks on the other
                    box.min.setX(box.min.x() - 0.3f);
                    box.max.setX(std::max(box.min.x() + 0.01f, box.max.x() - 0.6f));
                    break;
                case 2:  // grows everywhere
                    box.min -= btVector3(0.2f, 0.2f, 0.2f);
                    box.max += btVector3(0.2f, 0.2f, 0.2f);
                    break;
                case 3:  // shrinks to a point
                    box.min = box.max = (box.min + box.max) * 0.5f;
                    break;
                case 4:  // out of the world, where boxes are clamped to its bounds
                    box.min.setY(box.min.y() - 30.0f);
                    box.max.setY(box.max.y() - 30.0f);
                    break;
                case 5:  // destroyed, and a new one made
                    twins.remove(i);
                    boxes.erase(boxes.begin() + static_cast<long>(i));
                    boxes.push_back(someBox());
                    twins.add(boxes.back());
                    twins.expectSamePairs("round " + std::to_string(round));
                    continue;
                default: {  // a step of small moves for many boxes, one pass after them all
                    for (size_t k = 0; k < boxes.size(); k += 2) {
                        const btVector3 d(nudge(random), nudge(random), 0);
                        boxes[k].min += d;
                        boxes[k].max += d;
                        twins.move(k, boxes[k]);
                    }
                    twins.expectSamePairs("round " + std::to_string(round));
                    continue;
                }
            }
            twins.move(i, box);
            // Queries between the moves and the pass see the moved box where it is now.
            if (round % 10 == 0) twins.expectFound(someBox(), "round " + std::to_string(round));
            twins.expectSamePairs("round " + std::to_string(round));
        }
        EXPECT_GT(twins.pairs(), 20u);  // boxes that really overlap
        while (twins.size() > 0) {
            twins.remove(twins.size() % 3 == 0 ? twins.size() - 1 : twins.size() / 2);
            twins.expectSamePairs("taking down, " + std::to_string(twins.size()) + " left");
        }
    }
}

TEST(BulletGridTest, APileAndItsVesselMadeAtOnceThenPouredPairAsInTheSweep) {
    Twins twins;
    // A floor as wide as many cells, walls as tall, and a thousand drops made in one batch.
    twins.add({btVector3(-6, -1.2f, -1), btVector3(6, -1, 1)});
    twins.add({btVector3(-3.2f, -1, -1), btVector3(-3, 6, 1)});
    twins.add({btVector3(3, -1, -1), btVector3(3.2f, 6, 1)});
    std::vector<std::pair<float, float>> at;
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < 25; ++column) {
            at.emplace_back(-2.85f + column * 0.235f + (row % 2) * 0.11f, -0.86f + row * 0.2f);
            twins.add(drop(at.back().first, at.back().second, 0.14f));
        }
    twins.expectSamePairs("the pile made");
    EXPECT_GT(twins.pairs(), 2000u);
    // The right wall goes and the drops pour out, falling faster the further they are.
    twins.remove(2);
    for (int step = 0; step < 60; ++step) {
        for (size_t i = 0; i < at.size(); ++i) {
            at[i].first += 0.004f * step * (at[i].first + 3.0f);
            at[i].second -= 0.003f * step;
            twins.move(i + 2, drop(at[i].first, at[i].second, 0.14f));
        }
        twins.expectSamePairs("step " + std::to_string(step));
    }
}

TEST(BulletGridTest, FilterGroupsAndMasksDecideWhichOverlapsPair) {
    // As in the world: moving bodies meet everything, statics and static triggers only what moves.
    constexpr int kDynamic = 1, kStatic = 2, kTrigger = 32;
    struct Kind {
        int group, mask;
    };
    const Kind kinds[] = {
        {kDynamic, -1}, {kStatic, ~(kStatic | kTrigger)}, {kTrigger, ~(kStatic | kTrigger)}};
    Twins twins;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-3, 3);
    std::vector<Box> boxes;
    for (int i = 0; i < 90; ++i) {
        const float x = place(random), y = place(random);
        boxes.push_back({btVector3(x, y, -0.5f), btVector3(x + 0.9f, y + 0.9f, 0.5f)});
        const Kind& kind = kinds[i % 3];
        twins.add(boxes.back(), kind.group, kind.mask);
    }
    twins.expectSamePairs("made");
    const size_t some = twins.pairs();
    EXPECT_GT(some, 30u);
    for (int round = 0; round < 200; ++round) {
        const size_t i = random() % boxes.size();
        const btVector3 d(place(random) * 0.2f, place(random) * 0.2f, 0);
        boxes[i].min += d;
        boxes[i].max += d;
        twins.move(i, boxes[i]);
        twins.expectSamePairs("round " + std::to_string(round));
    }
}

TEST(BulletGridTest, BoxQueriesAndRaysFindTheBoxesTheyReach) {
    Twins twins;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-9, 9);
    std::uniform_real_distribution<float> size(0.1f, 0.6f);
    for (int i = 0; i < 300; ++i) {
        const btVector3 low(place(random), place(random), -0.2f);
        twins.add({low, low + btVector3(size(random), size(random), 0.4f)});
    }
    twins.add(
        {btVector3(-9.5f, -9.5f, -1), btVector3(9.5f, -9.2f, 1)});  // a floor across the world
    twins.expectSamePairs("made");
    // Box queries small and large, inside, at the edge and beyond the world.
    const Box queries[] = {{btVector3(0, 0, -1), btVector3(1, 1, 1)},
                           {btVector3(-3, -9.4f, 0), btVector3(-2.9f, -9.3f, 0)},
                           {btVector3(-20, -20, -20), btVector3(20, 20, 20)},
                           {btVector3(8, 8, -1), btVector3(30, 30, 1)},
                           {btVector3(2, 2, 0.3f), btVector3(4, 4, 0.5f)}};
    for (const Box& q : queries) twins.expectFound(q, "a box query");
    // Rays: a tap along the depth axis, across the world, straight up, a box cast diagonally,
    // one starting outside the world.
    struct Ray {
        btVector3 from, to, low, high;
    };
    const btVector3 none(0, 0, 0);
    const Ray rays[] = {{btVector3(1.2f, 3.4f, -20), btVector3(1.2f, 3.4f, 20), none, none},
                        {btVector3(-9, 0.3f, 0), btVector3(9, 0.5f, 0), none, none},
                        {btVector3(2.5f, -9, 0), btVector3(2.5f, 9, 0), none, none},
                        {btVector3(-8, -8, 0), btVector3(7, 6, 0), btVector3(-0.3f, -0.2f, -0.1f),
                         btVector3(0.3f, 0.2f, 0.1f)},
                        {btVector3(-30, -9.3f, 0), btVector3(0, -9.35f, 0), none, none}};
    size_t reached = 0;
    for (const Ray& r : rays) reached += twins.expectRayFound(r.from, r.to, r.low, r.high, "a ray");
    EXPECT_GT(reached, 20u);  // the rays meet boxes
    // And with some boxes moved since the last pass.
    for (size_t i = 0; i < 300; i += 3)
        twins.move(i,
                   {btVector3(place(random), place(random), -0.2f), btVector3(9.5f, 9.5f, 0.2f)});
    for (const Box& q : queries) twins.expectFound(q, "a box query after moves");
    for (const Ray& r : rays)
        twins.expectRayFound(r.from, r.to, r.low, r.high, "a ray after moves");
}

// A drop falls onto a pile resting on a floor, in a Bullet world whose broadphase is the grid:
// it must meet the pile and come to rest on it, not fall through.
TEST(BulletGridTest, ADropFallingOntoARestingPileMeetsItAndStaysOnTop) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    engine::BulletGrid grid(btVector3(-100, -100, -100), btVector3(100, 100, 100), 0.5f);
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &grid, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));

    // A vessel: a floor many cells wide and two walls many cells tall.
    btBoxShape floorShape(btVector3(3, 0.1f, 1));
    btBoxShape wallShape(btVector3(0.1f, 2, 1));
    btCollisionObject floor, left, right;
    const std::pair<btCollisionObject*, btVector3> statics[] = {{&floor, btVector3(0, -0.1f, 0)},
                                                                {&left, btVector3(-1.5f, 2, 0)},
                                                                {&right, btVector3(1.55f, 2, 0)}};
    for (const auto& [object, at] : statics) {
        object->setCollisionShape(object == &floor ? static_cast<btCollisionShape*>(&floorShape)
                                                   : &wallShape);
        object->getWorldTransform().setOrigin(at);
        world.addCollisionObject(object, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter);
    }

    btSphereShape ball(0.12f);
    std::vector<std::unique_ptr<btRigidBody>> drops;
    const auto addDrop = [&](float x, float y) {
        btVector3 inertia;
        ball.calculateLocalInertia(0.05f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(0.05f, nullptr, &ball, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(x, y, 0));
        drops.push_back(std::make_unique<btRigidBody>(info));
        drops.back()->setLinearFactor(btVector3(1, 1, 0));
        world.addRigidBody(drops.back().get());
        return drops.back().get();
    };
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 10; ++column)
            addDrop(-1.1f + column * 0.245f + (row % 2) * 0.1f, 0.13f + row * 0.24f);
    for (int step = 0; step < 240; ++step) world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
    float top = 0;
    for (const auto& d : drops) top = std::max(top, d->getWorldTransform().getOrigin().y());

    btRigidBody* falling = addDrop(0.05f, 3.0f);
    const auto touchesPile = [&] {
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const bool ours = m->getBody0() == falling || m->getBody1() == falling;
            const btCollisionObject* other =
                m->getBody0() == falling ? m->getBody1() : m->getBody0();
            const bool withStatic = other == &floor || other == &left || other == &right;
            if (ours && !withStatic && m->getNumContacts() > 0) return true;
        }
        return false;
    };
    bool met = false;
    for (int step = 0; step < 180; ++step) {
        world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
        met = met || touchesPile();
    }
    EXPECT_TRUE(met);
    EXPECT_GT(falling->getWorldTransform().getOrigin().y(), top - 0.05f);
    for (const auto& d : drops) {  // none through the floor or a wall
        const btVector3& at = d->getWorldTransform().getOrigin();
        EXPECT_GT(at.y(), 0.0f);
        EXPECT_LT(std::abs(at.x()), 1.5f);
    }

    for (const auto& d : drops) world.removeRigidBody(d.get());
    for (const auto& [object, at] : statics) world.removeCollisionObject(object);
    EXPECT_EQ(grid.getOverlappingPairCache()->getNumOverlappingPairs(), 0);
}

}  // namespace
