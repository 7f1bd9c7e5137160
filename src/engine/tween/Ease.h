#pragma once

namespace engine {

// Ease codes as tweens take them. 0 to 20 are the power, sine, exponential and circular families,
// each as in, out and in-out; then linear, spring, bounce, back, elastic and punch.
enum class Ease : int {
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    Linear,
    Spring,
    InBounce, OutBounce, InOutBounce,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    Punch,
};

inline constexpr int kEaseCodeCount = static_cast<int>(Ease::Punch) + 1;

constexpr bool isEaseCode(int code) { return code >= 0 && code < kEaseCodeCount; }

// Maps progress 0..1 (clamped) to the eased fraction of the way. Every curve starts at 0 and ends
// at exactly 1, except punch, which kicks out and comes back to 0. Back, elastic and spring
// overshoot on the way. Throws std::invalid_argument for a code outside 0..32.
float ease(int code, float t);
inline float ease(Ease code, float t) { return ease(static_cast<int>(code), t); }

}  // namespace engine
