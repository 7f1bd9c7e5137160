#include "game/liquid/WaterCreator.h"

#include <algorithm>

#include "boot/LoadingHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics3D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "game/liquid/DropLattice.h"
#include "platform/log/Log.h"

namespace {

constexpr float kLongestCover = 0.25f;  // seconds
constexpr float kPipeInterval = 0.05f;  // at most 20 drops a second
constexpr float kPipeDropLife = 5.0f;
}  // namespace

// Uses the largest axis of the template's world scale: a radius of 0.1 under a scale of (1, 2, 1)
// gives 0.2. Absolute values make a mirrored template measure the same.
float WaterCreator::dropRadius() const {
    const auto* sphere = waterParticle ? waterParticle->getComponent<engine::SphereCollider>() : nullptr;
    if (!sphere) return 0.0f;
    const glm::vec3 scale = glm::abs(waterParticle->transform().lossyScale());
    return sphere->radius * std::max({scale.x, scale.y, scale.z});
}

void WaterCreator::describe(engine::SchemaBuilder<WaterCreator>& s) {
    s.field("waterParticle", &WaterCreator::waterParticle)
        .field("waterContainer", &WaterCreator::waterContainer)
        .field("rows", &WaterCreator::rows)
        .field("columns", &WaterCreator::columns)
        .field("velocityFactor", &WaterCreator::velocityFactor)
        .field("isPipe", &WaterCreator::isPipe)
        .validate([](const WaterCreator& w) {
            if (!w.waterParticle) throw engine::FieldError("waterParticle: a liquid needs a drop template");
            if (w.isPipe && !w.waterContainer)
                throw engine::FieldError("waterContainer: a pipe needs an object to hold its drops");
            if (w.rows < 0 || w.columns < 0) throw engine::FieldError("rows and columns cannot be negative");
            // The largest pile the game is measured with (window_bench plays a 5000-drop level).
            constexpr long long kMostDrops = 5000;
            if (w.rows > kMostDrops)
                throw engine::FieldError("rows is " + std::to_string(w.rows) + " drops; a liquid holds at most " +
                                         std::to_string(kMostDrops));
            if (static_cast<long long>(w.rows) * w.columns > kMostDrops)
                throw engine::FieldError("rows x columns is " +
                                         std::to_string(static_cast<long long>(w.rows) * w.columns) +
                                         " drops; a liquid holds at most " + std::to_string(kMostDrops));
        });
}

void WaterCreator::onStart() {
    // The drops start appearing a few frames from now; the frame that draws the first of them
    // should cost what its pixels cost, so the liquid's surface is readied in the level's first
    // frame, which builds the level anyway.
    if (engine::Renderer* renderer = engine::Renderer::current(); renderer && waterParticle)
        if (const auto* look = waterParticle->getComponent<engine::MeshRenderer>())
            renderer->prepareLiquid(look->material, waterParticle->layer());
    startSequence(startBatch());
}

engine::Sequence WaterCreator::startBatch() {
    co_await engine::WaitSeconds(0);
    WaterDropsList.clear();
    batchPlaces_.clear();
    layOutBatch();
    // The batch's size is known: its lists and its container grow once, not drop by drop.
    if (rows > 0) {
        WaterDropsList.reserve(static_cast<size_t>(rows));
        batchPlaces_.reserve(static_cast<size_t>(rows));
        gameObject().reserveChildren(static_cast<size_t>(rows));
    }
    // Four sequences side by side, so a big batch grows by up to four drops a frame.
    const int quarter = rows / 4;
    startSequence(uncoverSoon());
    startSequence(createWater(quarter));
    startSequence(createWater(quarter));
    startSequence(createWater(quarter));
    startSequence(createWater(rows - 3 * quarter));
}

engine::Sequence WaterCreator::createWater(int count) {
    for (int made = 0; made < count; ++made) {
        co_await engine::WaitSeconds(0.005);
        // Checked again after each wait, because the template may have gone in the meantime.
        if (!waterParticle) break;
        const glm::vec3 place = nextDropPosition();
        engine::GameObject& drop = engine::Engine::current().instantiate(
            *waterParticle, place, waterParticle->transform().localRotation(), &gameObject());
        // Both lists grow with no wait in between, so another sequence cannot slip an entry in and
        // an index means the same drop in both.
        WaterDropsList.emplace_back(&drop);
        batchPlaces_.push_back(place);
    }
    // Each of the four sequences can get here, even one with nothing to make, so Close must
    // tolerate repeated calls.
    if (LoadingHandler::_Instance) LoadingHandler::_Instance->Close();
}

engine::Sequence WaterCreator::uncoverSoon() {
    // The loading panel covers the level, and takes the player's taps, while the batch is laid,
    // so that the liquid is not seen being made. A big batch takes longer than a player waits to
    // tap (level 1's 160 drops: 0.7 s), so the panel goes after a quarter of a second at the
    // latest; a pin pulled then lets the liquid fall as it is made.
    co_await engine::WaitSeconds(kLongestCover);
    if (LoadingHandler::_Instance) LoadingHandler::_Instance->Close();
}

void WaterCreator::layOutBatch() {
    batchSlots_.clear();
    nextSlot_ = 0;
    engine::Engine& engine = engine::Engine::current();
    auto* physics = engine.system<engine::Physics3D>();
    const float radius = dropRadius();
    if (!physics || !(radius > 0.0f) || rows <= 0) return;
    // rows is the number of drops wanted, not of lattice rows; columns plays no part in the batch.
    batchSlots_ = DropLattice::layOut(
        transform().position(), radius, rows,
        [physics, radius](const glm::vec3& at) { return physics->sphereMeetsFixedCollider(at, radius); },
        engine.random());
}

glm::vec3 WaterCreator::nextDropPosition() {
    // The lattice may hold fewer places than there are drops: with 30 slots for 50 drops, the last
    // 20 start at the origin.
    if (nextSlot_ < batchSlots_.size()) return batchSlots_[nextSlot_++];
    return transform().position();
}

void WaterCreator::onUpdate() {
    if (!isPipe || !waterParticle || !waterContainer) return;
    interval += engine::time::deltaTime();
    if (interval < kPipeInterval) return;
    engine::Engine& engine = engine::Engine::current();
    engine::GameObject& drop = engine.instantiate(*waterParticle, transform().position(),
                                                  waterParticle->transform().localRotation(), waterContainer.get());
    if (auto* body = drop.getComponent<engine::Rigidbody>())
        body->setVelocity(transform().transformDirection(glm::vec3(1, 0, 0)) * velocityFactor);
    // Starting from zero drops the time beyond the interval, so a frame makes one drop at most.
    // With frames of 0.03 s a drop comes every second frame, 0.06 s apart.
    interval = 0.0f;
    // Bounds the stream: 20 drops a second living 5 s each keep about 100 alive per pipe.
    engine.destroy(drop, kPipeDropLife);
    // Headless runs (the level checker, benchmarks) switch the log off: skip making the line.
    if (platform::log::enabled()) platform::log::error("created.. " + waterParticle->name());
}

void LiquidDropHandler::describe(engine::SchemaBuilder<LiquidDropHandler>& s) {
    s.field("IsCollided", &LiquidDropHandler::IsCollided);
}
