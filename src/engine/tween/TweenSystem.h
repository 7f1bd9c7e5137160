#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/tween/Tween.h"

namespace engine {

class Clock;

// Owns and steps every tween of one engine.
class TweenSystem final : public System {
public:
    enum class Kind { Move, Scale, Value };

    struct Request {
        Kind kind = Kind::Value;
        // Move and scale: where the tween goes from and to. A missing start is taken from the
        // object when the tween starts.
        bool hasFrom = false;
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        // Value tweens.
        float fromValue = 0.0f;
        float toValue = 0.0f;
        std::function<void(float)> onValue;
    };

    explicit TweenSystem(const Clock& clock) : clock_(clock) {}

    // Checks the options (throws std::invalid_argument naming the bad value) and adds a tween.
    void add(GameObject& object, Request request, TweenOptions options);
    void stopAll(const GameObject& object);
    bool isTweening(const GameObject& object) const;
    size_t count() const;

    void lateUpdate(float deltaTime) override;

private:
    struct Tween {
        Ref<GameObject> target;
        Request request;
        TweenOptions options;
        double delayLeft = 0.0;
        double elapsed = 0.0;
        uint64_t madeInFrame = 0;
        bool started = false;
        bool dead = false;
    };

    // Advances one tween; false once it is over.
    bool step(Tween& tween, GameObject& object, double deltaTime);
    static void apply(Tween& tween, GameObject& object, float eased);

    const Clock& clock_;
    std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace engine
