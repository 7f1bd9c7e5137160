/*
 * Simulates confetti on the CPU. Play() clears the old pieces and calls Emit(), which launches new
 * ones in a cone around the object's up axis; onUpdate() then ages, moves and removes them. Live
 * bursts are listed in LiveList, and colorOf() works out the fade on demand without changing the
 * piece.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/LiveList.h"

namespace engine {

const std::vector<ParticleBurst*>& ParticleBurst::live() { return LiveList<ParticleBurst>::items(); }

ParticleBurst::~ParticleBurst() { LiveList<ParticleBurst>::remove(this); }

void ParticleBurst::onEnable() {
    LiveList<ParticleBurst>::add(this);
    if (emitOnEnable) Play();
}

void ParticleBurst::onDisable() {
    LiveList<ParticleBurst>::remove(this);
    // Pieces do not survive a disable, so enabling again starts with an empty burst.
    particles_.clear();
}

void ParticleBurst::Play() {
    particles_.clear();
    // Restarting the count makes a seeded burst repeat: seed 5 uses 5 on Play(), 6 for a following
    // Emit(), and 5 again on the next Play().
    emitted_ = 0;
    Emit(count);
}

void ParticleBurst::Emit(int pieces) {
    // Bursts without a seed still follow one another in a fixed order, so runs repeat exactly.
    static uint32_t burstCounter = 0;
    std::mt19937 rng(seed != 0 ? static_cast<uint32_t>(seed) + emitted_++ : 0x9e3779b9u + ++burstCounter);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const glm::vec3 origin = transform().position();
    const glm::vec3 up = glm::normalize(transform().transformDirection({0, 1, 0}));
    // Two axes across `up` to tilt the launch directions about.
    const glm::vec3 helper = std::abs(up.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const glm::vec3 across1 = glm::normalize(glm::cross(up, helper));
    const glm::vec3 across2 = glm::cross(up, across1);
    const float maxTilt = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
    const int n = std::max(pieces, 0);
    particles_.reserve(particles_.size() + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The square root keeps pieces from crowding the centre: a draw of 0.25 gives half the
        // maximum tilt, not a quarter.
        const float tilt = maxTilt * std::sqrt(unit(rng));
        const float around = glm::two_pi<float>() * unit(rng);
        const glm::vec3 dir =
            std::cos(tilt) * up + std::sin(tilt) * (std::cos(around) * across1 + std::sin(around) * across2);
        Particle p;
        p.position = origin;
        p.velocity = dir * speed * (0.6f + 0.4f * unit(rng));
        // The small offset avoids normalising a zero vector when all three draws are 0.5.
        p.axis = glm::normalize(glm::vec3(unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f) + 1e-3f);
        p.angle = glm::two_pi<float>() * unit(rng);
        p.spin = (4.0f + 8.0f * unit(rng)) * (unit(rng) < 0.5f ? -1.0f : 1.0f);
        p.age = 0.0f;
        // Between 0.75 and 1.25 of the lifetime: 2.5 seconds gives 1.875 to 3.125.
        p.life = lifetime * (0.75f + 0.5f * unit(rng));
        p.phase = glm::two_pi<float>() * unit(rng);
        p.color =
            colors.empty()
                ? Color::white()
                : colors[static_cast<size_t>(unit(rng) * static_cast<float>(colors.size())) % colors.size()];
        particles_.push_back(p);
    }
}

void ParticleBurst::Stop() { particles_.clear(); }

Color ParticleBurst::colorOf(const Particle& p) const {
    // Full colour for most of the life, then a fade over the last 30 %.
    const float fadeStart = 0.7f * p.life;
    float alpha = 1.0f;
    // With a life of 2 the fade starts at 1.4, so at age 1.7 alpha is 0.5.
    if (p.age > fadeStart) alpha = std::max(0.0f, 1.0f - (p.age - fadeStart) / (p.life - fadeStart));
    Color c = p.color;
    c.a *= alpha;
    return c;
}

void ParticleBurst::onUpdate() {
    if (particles_.empty()) return;
    const float dt = time::deltaTime();
    // Exponential decay makes drag independent of the frame rate: two steps of 0.05 s slow a piece
    // as much as one of 0.1 s.
    const float keep = std::exp(-drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        // Paper drifts from side to side as it falls.
        p.velocity.x += std::sin(p.age * 5.0f + p.phase) * 1.5f * dt;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
    }
    // Removed after the loop, because erasing inside it would invalidate the iteration.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace engine
