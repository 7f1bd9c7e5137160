#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

template <class T>
class SchemaBuilder;

// A burst of paper confetti: small quads of many colours shot out around the object's up axis,
// falling, fluttering and fading out. It fires when its object is shown (`emitOnEnable`) or on
// Play(); the pieces live in world space, so moving the object later does not drag them along.
class ParticleBurst : public Component {
public:
    bool emitOnEnable = true;
    int count = 120;
    float lifetime = 2.5f;      // seconds, each piece a little more or less
    float speed = 7.0f;         // launch speed, world units a second
    float spreadAngle = 40.0f;  // degrees around the object's up axis
    float gravity = 6.0f;
    float drag = 1.5f;   // paper slows down quickly
    float size = 0.25f;  // piece width; pieces are 0.6 as tall
    std::vector<Color> colors = {{0.96f, 0.26f, 0.21f, 1}, {1.0f, 0.76f, 0.03f, 1},  {0.3f, 0.69f, 0.31f, 1},
                                 {0.13f, 0.59f, 0.95f, 1}, {0.61f, 0.15f, 0.69f, 1}, {1.0f, 0.34f, 0.13f, 1},
                                 {0.0f, 0.74f, 0.83f, 1},  {0.91f, 0.12f, 0.39f, 1}};
    int seed = 0;  // 0: a new pattern every burst

    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        glm::vec3 axis;  // the piece turns about this axis as it flutters
        float angle;
        float spin;  // radians a second
        float age;
        float life;
        float phase;
        Color color;
    };

    void Play();
    // Adds `pieces` more from where the object is now, leaving those in the air flying.
    void Emit(int pieces);
    void Stop();
    bool isPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // A piece's colour with its fade applied.
    Color colorOf(const Particle& p) const;

    static const std::vector<ParticleBurst*>& live();

    static void describe(SchemaBuilder<ParticleBurst>& s);
    ~ParticleBurst() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    std::vector<Particle> particles_;
    uint32_t emitted_ = 0;
};

}  // namespace engine
