/*
 * Animates an object's children as one body, with clips computed from formulas rather than
 * keyframes. Rest poses are captured at the start; each update then evaluates the current clip,
 * blends it with the pose left by the previous one and applies the result on top of the rest
 * poses. Disabling puts the children back.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderers.h"
#include "platform/log/Log.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 4> kClips = {"Idle", "Dance_1", "Dance_2", "Sad"};
constexpr float kFadeSeconds = 0.2f;

float wave(float seconds, float period) { return std::sin(glm::two_pi<float>() * seconds / period); }

float smooth(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Animator::Pose mix(const Animator::Pose& a, const Animator::Pose& b, float t) {
    return {glm::mix(a.position, b.position, t), glm::mix(a.eulerDegrees, b.eulerDegrees, t),
            glm::mix(a.scale, b.scale, t)};
}

}  // namespace

std::span<const std::string_view> Animator::clipNames() { return kClips; }

bool Animator::hasClip(std::string_view name) {
    return std::find(kClips.begin(), kClips.end(), name) != kClips.end();
}

// A pure function of clip name, seconds and amplitude. An unknown name gives the default pose.
Animator::Pose Animator::evaluate(std::string_view clip, float t, float a) {
    Pose p;
    if (clip == "Idle") {
        p.position.y = 0.15f * a * wave(t, 1.6f);
        // At the peak, height is 1.02 and both widths are 0.99, which keeps the volume nearly
        // constant.
        const float breath = 0.02f * wave(t, 1.6f);
        p.scale = {1.0f - breath * 0.5f, 1.0f + breath, 1.0f - breath * 0.5f};
    } else if (clip == "Dance_1") {
        // The absolute sine makes one hop every 0.45 s, so four hops fit in each 1.8 s turn.
        p.position.y = a * std::abs(std::sin(glm::pi<float>() * t / 0.45f));
        p.eulerDegrees.y = std::fmod(360.0f * t / 1.8f, 360.0f);
        // Squash a little at the bottom of each hop.
        const float squash = 0.06f * (1.0f - std::abs(std::sin(glm::pi<float>() * t / 0.45f)));
        p.scale = {1.0f + squash, 1.0f - squash, 1.0f + squash};
    } else if (clip == "Dance_2") {
        p.eulerDegrees.z = 15.0f * wave(t, 0.9f);
        p.position.x = 0.3f * a * wave(t, 0.9f);
        p.position.y = 0.3f * a * std::abs(wave(t, 0.9f));
    } else if (clip == "Sad") {
        const float k = smooth(0.0f, 0.6f, t);
        p.position.y = -0.5f * a * k;
        p.eulerDegrees.x = 20.0f * k;
        p.eulerDegrees.z = 3.0f * k * wave(t, 3.0f);
        p.scale = {1.0f, 1.0f - 0.08f * k, 1.0f};
    }
    return p;
}

void Animator::SetTrigger(const std::string& name) {
    if (!hasClip(name))
        platform::log::error("the animator of '" + gameObject().path() + "' has no clip '" + name +
                             "': its children rest");
    // Taking the last pose shown, even one in mid-fade, avoids a jump when triggers follow each
    // other quickly.
    fadeFrom_ = lastPose_;
    fadeLeft_ = kFadeSeconds;
    currentClip = name;
    clipTime = 0.0f;
}

void Animator::captureRestPoses() {
    GameObject& self = gameObject();
    for (size_t i = 0; i < self.childCount(); ++i) {
        GameObject& child = self.child(i);
        const bool known =
            std::any_of(rest_.begin(), rest_.end(), [&](const Rest& r) { return r.child == &child; });
        // A known child already carries the animation in its transform; capturing it again would
        // make that pose its rest.
        if (known) continue;
        const Transform& t = child.transform();
        rest_.push_back({Ref<GameObject>(&child), t.localPosition(), t.localRotation(), t.localScale()});
    }
}

void Animator::onStart() { captureRestPoses(); }

void Animator::onUpdate() {
    const float dt = time::deltaTime() * speed;
    clipTime += dt;
    fadeLeft_ = std::max(0.0f, fadeLeft_ - dt);
    // Children added since the start join in from where they stand; destroyed ones leave.
    std::erase_if(rest_, [](const Rest& r) { return !r.child; });
    // Dead entries had to go first: with one child lost and one added, the counts would match and
    // the new child would be missed.
    if (rest_.size() != gameObject().childCount()) captureRestPoses();
    Pose pose = evaluate(currentClip, clipTime, amplitude);
    // The weight belongs to the old pose: with 0.05 s left of 0.2 it still counts for a quarter.
    // As dt includes `speed`, a speed of 2 halves the fade's real time.
    if (fadeLeft_ > 0.0f) pose = mix(pose, fadeFrom_, fadeLeft_ / kFadeSeconds);
    lastPose_ = pose;
    apply(pose);
}

// Works from the stored rest pose each time, so errors do not build up over frames.
void Animator::apply(const Pose& pose) {
    const glm::quat turn = Transform::quatFromEuler(pose.eulerDegrees);
    for (const Rest& r : rest_) {
        GameObject* child = r.child.get();
        if (!child) continue;
        Transform& t = child->transform();
        // The children turn together about the object's origin, as one body.
        t.setLocalPosition(turn * r.position + pose.position);
        t.setLocalRotation(turn * r.rotation);
        t.setLocalScale(r.scale * pose.scale);
    }
}

void Animator::restore() {
    for (const Rest& r : rest_) {
        if (GameObject* child = r.child.get()) {
            child->transform().setLocalPosition(r.position);
            child->transform().setLocalRotation(r.rotation);
            child->transform().setLocalScale(r.scale);
        }
    }
    // Makes the next trigger fade from the default pose, not from the one shown before the
    // restore.
    lastPose_ = Pose{};
}

// A hidden character comes back in its resting pose.
void Animator::onDisable() { restore(); }

}  // namespace engine
