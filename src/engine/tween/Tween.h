#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/Ease.h"

namespace engine {

class GameObject;

enum class TweenLoop : int { None = 0, Loop = 1, PingPong = 2 };

// How a tween runs. Codes are plain numbers so that game data can carry them.
struct TweenOptions {
    // Seconds from start to end (one leg of a loop); 0 jumps to the end at the next step.
    float time = 1.0f;
    // Seconds to wait before starting. Only the first leg of a looping tween waits.
    float delay = 0.0f;
    // Positions in the parent's space rather than the world's. Scale is always local.
    bool isLocal = false;
    // 0..32, see Ease.
    int ease = static_cast<int>(Ease::Linear);
    // 0 none, 1 loop (restart), 2 ping-pong. Looping tweens run until stopped.
    int loop = static_cast<int>(TweenLoop::None);
    // Called once after the last step of a tween that ends by itself; not when it is stopped
    // or its object is destroyed.
    std::function<void()> onComplete;
};

// Tweens run in the engine's late step on game time, from the frame after they were made.
// A tween freezes while its object is hidden and goes on from there when it is shown; a tween
// whose object is destroyed ends quietly. A new move (or scale) tween on an object replaces the
// move (or scale) tween already running on it; value tweens run side by side.
// Each call throws std::invalid_argument for a bad code or a negative time or delay, and
// std::logic_error when the running engine has no tweens installed.
namespace tween {

// Jumps the object to `position` now and tweens it back to where it is.
void moveFrom(GameObject& object, const glm::vec3& position, TweenOptions options = {});
// Tweens the object from where it is when the tween starts to `position`.
void moveTo(GameObject& object, const glm::vec3& position, TweenOptions options = {});
// Jumps the object to `scale` now and tweens it back to its current scale.
void scaleFrom(GameObject& object, const glm::vec3& scale, TweenOptions options = {});
// Tweens the object from its scale when the tween starts to `scale`.
void scaleTo(GameObject& object, const glm::vec3& scale, TweenOptions options = {});
// Calls `onValue` at every step with the eased value between `from` and `to`; the last call of
// a tween that ends by itself gets exactly `to`. The object only gives the tween its lifetime.
void value(GameObject& object, float from, float to, TweenOptions options,
           std::function<void(float)> onValue);

// Ends every tween on the object where it stands, without completion calls.
void stopAll(GameObject& object);
// True while the object has a tween, waiting or running.
bool isTweening(const GameObject& object);

}  // namespace tween
}  // namespace engine
