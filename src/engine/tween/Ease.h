#pragma once

namespace engine {

// Ease codes as tweens take them. 0 to 20 are the power, sine, exponential and circular families,
// each as in, out and in-out; then linear, spring, bounce, back, elastic and punch.
enum class Ease : int {
    InQuad,  // 0 quadratic
    OutQuad,
    InOutQuad,
    InCubic,  // 3 cubic
    OutCubic,
    InOutCubic,
    InQuart,  // 6 quartic
    OutQuart,
    InOutQuart,
    InQuint,  // 9 quintic
    OutQuint,
    InOutQuint,
    InSine,  // 12 sine
    OutSine,
    InOutSine,
    InExpo,  // 15 exponential
    OutExpo,
    InOutExpo,
    InCirc,  // 18 circular
    OutCirc,
    InOutCirc,
    Linear,    // 21 linear
    Spring,    // 22 spring
    InBounce,  // 23 bounce
    OutBounce,
    InOutBounce,
    InBack,  // 26 back
    OutBack,
    InOutBack,
    InElastic,  // 29 elastic
    OutElastic,
    InOutElastic,
    Punch,  // 32 punch
};

inline constexpr int kEaseCodeCount = static_cast<int>(Ease::Punch) + 1;

constexpr bool isEaseCode(int code) {
    return code >= 0 && code < kEaseCodeCount;
}

// Maps progress 0..1 (clamped) to the eased fraction of the way. Every curve starts at 0 and ends
// at exactly 1, except punch, which kicks out and comes back to 0. Back, elastic and spring
// overshoot on the way. Throws std::invalid_argument for a code outside 0..32.
float ease(int code, float t);
inline float ease(Ease code, float t) {
    return ease(static_cast<int>(code), t);
}

}  // namespace engine
