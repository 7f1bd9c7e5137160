#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine

// One body of liquid: a batch of drops laid in rows from the floor of the vessel around the
// spawner when the level shows it, and for a pipe a steady stream shot along the spawner's
// right-hand axis.
class WaterCreator : public engine::Component {
public:
    engine::Ref<engine::GameObject> waterParticle;
    engine::Ref<engine::GameObject> waterContainer;
    int rows = 0;
    int columns = 0;
    std::vector<engine::Ref<engine::GameObject>> WaterDropsList;
    float interval = 0.0f;
    float velocityFactor = 3.0f;
    bool isPipe = true;

    engine::Sequence createWater(int count);
    engine::Sequence uncoverSoon();
    static void describe(engine::SchemaBuilder<WaterCreator>& s);

    // Where each drop of the batch was made, in the order of WaterDropsList: the level checker
    // compares it with where the drops are once the level is set up.
    const std::vector<glm::vec3>& batchPlaces() const { return batchPlaces_; }
    // The world radius of a drop, or 0 when the template is not a ball.
    float dropRadius() const;

    void onStart() override;
    void onUpdate() override;

private:
    engine::Sequence startBatch();
    // Works out where the batch's drops go, from the vessel around the spawner.
    void layOutBatch();
    // Where the next batch drop appears: its place in the batch's lattice, or the spawner's
    // origin once the lattice is used up (or could not be laid out).
    glm::vec3 nextDropPosition();

    std::vector<glm::vec3> batchSlots_;
    size_t nextSlot_ = 0;
    std::vector<glm::vec3> batchPlaces_;
};

// Marks a drop; a collector sets IsCollided once it has counted it.
class LiquidDropHandler : public engine::Component {
public:
    bool IsCollided = false;
    static void describe(engine::SchemaBuilder<LiquidDropHandler>& s);
};
