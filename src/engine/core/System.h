#pragma once

namespace engine {

// A part of the engine that takes a turn in every frame (physics, tweens, rendering, audio).
// The frame runs: input, due sequences and delayed calls, every-frame steps, fixed steps,
// late steps (tweens), render, end of frame (destruction, scene loads).
class System {
public:
    virtual ~System() = default;
    virtual void beginFrame() {}
    virtual void fixedUpdate(float /*step*/) {}
    virtual void lateUpdate(float /*deltaTime*/) {}
    virtual void render() {}
};

}  // namespace engine
