/*
 * Keeps the list of tweens and moves them forward once per late update. Adding a tween checks its
 * options, retires a rival move or scale and stores the new one; each later frame runs it through
 * step, which works out the eased fraction, and apply, which writes it to the object or passes it
 * to the callback. Tweens end by being marked dead, and the list is swept only after the update
 * loop, so callbacks can add and stop tweens while it runs.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Clock.h"
#include "platform/log/Log.h"

namespace engine {
namespace {

// Frame steps add up in floats; a tween that is this close to its end has reached it.
constexpr double kEpsilon = 1e-6;

void check(const TweenOptions& o) {
    // The finite test also catches NaN, which a plain comparison with 0 would let through.
    if (!std::isfinite(o.time) || o.time < 0.0f)
        throw std::invalid_argument("tween time " + std::to_string(o.time) +
                                    " is not a number of seconds >= 0");
    if (!std::isfinite(o.delay) || o.delay < 0.0f)
        throw std::invalid_argument("tween delay " + std::to_string(o.delay) +
                                    " is not a number of seconds >= 0");
    if (!isEaseCode(o.ease))
        throw std::invalid_argument("tween ease code " + std::to_string(o.ease) +
                                    " is not between 0 and " + std::to_string(kEaseCodeCount - 1));
    if (o.loop < 0 || o.loop > 2)
        throw std::invalid_argument("tween loop code " + std::to_string(o.loop) +
                                    " is not 0 (none), 1 (loop) or 2 (ping-pong)");
    // The looping branch of step divides by the time to count legs.
    if (o.loop != 0 && o.time <= 0.0f)
        throw std::invalid_argument("a looping tween needs a time above 0");
}

template <class T>
T lerp(const T& from, const T& to, float eased) {
    // The end value exactly, so a finished tween lands where it was told to.
    return eased == 1.0f ? to : from + (to - from) * eased;
}

// Reads the value that apply will write for the same kind and space, so a tween without a given
// start begins without a jump.
glm::vec3 current(TweenSystem::Kind kind, const GameObject& object, bool isLocal) {
    const Transform& t = object.transform();
    if (kind == TweenSystem::Kind::Scale) return t.localScale();
    return isLocal ? t.localPosition() : t.position();
}

}  // namespace

void TweenSystem::add(GameObject& object, Request request, TweenOptions options) {
    // Comes first so that a bad option throws before a running tween is replaced.
    check(options);
    if (request.kind != Kind::Value) {
        // One move and one scale tween per object: the newer one takes over.
        for (auto& t : tweens_)
            if (!t->dead && t->request.kind == request.kind && t->target.get() == &object)
                t->dead = true;
    }
    auto tween = std::make_unique<Tween>();
    tween->target = Ref<GameObject>(&object);
    tween->delayLeft = options.delay;
    // Lets lateUpdate skip the tween during the frame that made it, whether it came before the
    // update or from a callback inside it.
    tween->madeInFrame = clock_.frameCount();
    tween->request = std::move(request);
    tween->options = std::move(options);
    // A tween with a given start shows it at once, even while it waits out its delay.
    if (tween->request.hasFrom) apply(*tween, object, 0.0f);
    tweens_.push_back(std::move(tween));
}

void TweenSystem::stopAll(const GameObject& object) {
    // Only marks them, since this may be called from a callback while lateUpdate walks the list.
    for (auto& t : tweens_)
        if (t->target.get() == &object) t->dead = true;
}

bool TweenSystem::isTweening(const GameObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return !t->dead && t->target.get() == &object; });
}

size_t TweenSystem::count() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                             [](const auto& t) { return !t->dead && t->target; }));
}

// The fraction may lie below 0 or above 1 for curves that overshoot, and the result then passes
// beyond the two ends.
void TweenSystem::apply(Tween& tween, GameObject& object, float eased) {
    const Request& s = tween.request;
    switch (s.kind) {
        case Kind::Move:
            if (tween.options.isLocal)
                object.transform().setLocalPosition(lerp(s.from, s.to, eased));
            else
                object.transform().setPosition(lerp(s.from, s.to, eased));
            break;
        case Kind::Scale:
            object.transform().setLocalScale(lerp(s.from, s.to, eased));
            break;
        case Kind::Value:
            if (s.onValue) s.onValue(lerp(s.fromValue, s.toValue, eased));
            break;
    }
}

bool TweenSystem::step(Tween& tween, GameObject& object, double deltaTime) {
    if (tween.delayLeft > 0.0) {
        tween.delayLeft -= deltaTime;
        // With 0.01 s of delay left and a frame of 0.016 s, the delay falls to -0.006 and the
        // tween advances by 0.006 s in this same frame.
        if (tween.delayLeft > kEpsilon) return true;
        // What is left of this frame after the delay counts towards the tween.
        deltaTime = std::max(0.0, -tween.delayLeft);
        tween.delayLeft = 0.0;
    }
    // Runs once, after the delay, so a start that was not given reflects anything that moved the
    // object while the tween waited.
    if (!tween.started) {
        tween.started = true;
        if (!tween.request.hasFrom && tween.request.kind != Kind::Value)
            tween.request.from = current(tween.request.kind, object, tween.options.isLocal);
    }
    tween.elapsed += deltaTime;
    const double time = tween.options.time;
    const int code = tween.options.ease;

    if (tween.options.loop == static_cast<int>(TweenLoop::None)) {
        // Testing for a time of 0 first also keeps the division below from running with it.
        // Passing exactly 1 makes the last step land on the end value, or on the start value for
        // punch.
        const bool done = time <= 0.0 || tween.elapsed >= time - kEpsilon;
        apply(tween, object, ease(code, done ? 1.0f : static_cast<float>(tween.elapsed / time)));
        return !done;
    }
    // The whole part counts finished legs and the rest is the progress in this one. With a time of
    // 2 s and 7 s elapsed, legs is 3.5, leg is 3 and phase is 0.5. Working from the total carries
    // a leg's surplus into the next.
    const double legs = tween.elapsed / time;
    const double leg = std::floor(legs);
    double phase = legs - leg;
    // Going back retraces the same curve.
    if (tween.options.loop == static_cast<int>(TweenLoop::PingPong) && std::fmod(leg, 2.0) == 1.0)
        phase = 1.0 - phase;
    apply(tween, object, ease(code, static_cast<float>(phase)));
    return true;
}

void TweenSystem::lateUpdate(float deltaTime) {
    const uint64_t frame = clock_.frameCount();
    // By index: callbacks may add tweens (they wait for the next frame) or stop some.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // Each tween has its own allocation, so this reference holds even if a callback makes the
        // list grow.
        Tween& tween = *tweens_[i];
        if (tween.dead) continue;
        GameObject* object = tween.target.get();
        // Tested before visibility, so tweens of destroyed objects are dropped even when the
        // object was hidden.
        if (!object || object->destroyPending()) {
            tween.dead = true;
            continue;
        }
        // Skipping the step leaves both the delay and the elapsed time untouched, which is what
        // freezes a hidden object's tween.
        if (tween.madeInFrame == frame || !object->activeInHierarchy()) continue;
        bool running = false;
        try {
            running = step(tween, *object, deltaTime);
        } catch (const std::exception& e) {
            platform::log::error("a tween on '" + object->path() + "' failed: " + e.what());
            // A throwing step ends this tween without its completion call, and the others still
            // run.
            tween.dead = true;
            continue;
        }
        // The value callback may have stopped this very tween during its last step; it then gets
        // no completion call.
        if (running || tween.dead) continue;
        // Marked before the completion runs, so isTweening no longer counts this tween there and a
        // follow-up can be added.
        tween.dead = true;
        if (auto done = std::move(tween.options.onComplete)) {
            try {
                done();
            } catch (const std::exception& e) {
                platform::log::error("the completion of a tween on '" + object->path() +
                                     "' failed: " + e.what());
            }
        }
    }
    std::erase_if(tweens_, [](const auto& t) { return t->dead; });
}

}  // namespace engine
