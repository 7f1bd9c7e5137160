/*
 * Turns a tween's progress into an eased fraction of the way. Most families are written once as an
 * ease-in, and the out and inOut adapters derive the other two forms from it; bounce starts from
 * its out form instead. The entry point checks the code, clamps the progress and settles both
 * endpoints before it picks a formula, so the helpers are reached with progress strictly between 0
 * and 1. Nothing here keeps state.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace engine {

// Game data carries these numbers.
static_assert(static_cast<int>(Ease::InOutCirc) == 20 && static_cast<int>(Ease::Linear) == 21 &&
              static_cast<int>(Ease::Spring) == 22 && static_cast<int>(Ease::InBounce) == 23 &&
              static_cast<int>(Ease::InBack) == 26 && static_cast<int>(Ease::InElastic) == 29 &&
              static_cast<int>(Ease::Punch) == 32);

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

// The in-out form of a family, from its ease-in: the first half eases in, the second mirrors it.
template <class In>
float inOut(In in, float t) {
    // With a quadratic, 0.25 gives in(0.5) / 2 = 0.125 and 0.75 gives 1 - 0.125 = 0.875; the
    // halves meet at 0.5.
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}
template <class In>
float out(In in, float t) {
    // Turns the ease-in by half a turn: a quadratic at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
    return 1.0f - in(1.0f - t);
}

float inSine(float t) {
    return 1.0f - std::cos(t * kPi * 0.5f);
}
float inExpo(float t) {
    // The power alone would give 2^-10, about 0.001, at 0.
    return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
}
float inCirc(float t) {
    // The max keeps rounding from pushing a negative number into the root, which would give NaN.
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}

// Four parabolas of the same steepness, each touching 1 where it meets the next. The offsets 0.75,
// 0.9375 and 0.984375 are the low points of the rebounds, so n, d and the offsets must change
// together. At 0.5 the second piece gives 0.015625 + 0.75 = 0.765625.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float inBounce(float t) {
    return 1.0f - outBounce(1.0f - t);
}

constexpr float kBack = 1.70158f;
// Negative until t reaches kBack / (kBack + 1), about 0.63, with a lowest value near -0.1.
float inBack(float t) {
    return t * t * ((kBack + 1.0f) * t - kBack);
}
float inBackStrong(float t) {
    // The in-out form pulls back further so that each half overshoots about as much as the
    // one-sided curves do.
    constexpr float s = kBack * 1.525f;
    // Dips to about -0.2, which inOut halves to -0.1.
    return t * t * ((s + 1.0f) * t - s);
}

float inElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The 10.75 puts the sine at -1 when t is 1, so the growing wave arrives at 1. One swing takes
    // 0.3 of the progress.
    return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
}
float inElasticWide(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The same wave with a swing of 0.45, which inOut squeezes to 0.225 of the whole; 11.125 again
    // makes it arrive at 1.
    return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
}

// Overshoots, swings back and settles on 1.
float spring(float t) {
    // The wave fades to 0 at the end, leaving t alone. Half way through, the result is already
    // about 1.05. The fractional power needs t no greater than 1.
    const float wave = std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f);
    return (wave + t) * (1.0f + 1.2f * (1.0f - t));
}

// A kick out to the full amount (peak 1, early on) that swings back, dies away and comes to rest
// at 0; the (1 - t) factor makes it land on exactly 0.
float punch(float t) {
    // The highest value of the undivided curve, reached near t = 0.058; it depends on the decay
    // and swing numbers below.
    constexpr float peak = 0.59066577f;
    return std::exp2(-10.0f * t) * std::sin(2.0f * kPi * t / 0.3f) * (1.0f - t) / peak;
}

}  // namespace

float ease(int code, float t) {
    if (!isEaseCode(code))
        throw std::invalid_argument("ease code " + std::to_string(code) + " is not between 0 and " +
                                    std::to_string(kEaseCodeCount - 1));
    t = std::clamp(t, 0.0f, 1.0f);
    // Endpoints are exact for every curve, whatever rounding the formulas do.
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return static_cast<Ease>(code) == Ease::Punch ? 0.0f : 1.0f;

    // Makes a one-argument function with a fixed exponent, the shape that out and inOut call.
    const auto pow = [](int n) { return [n](float x) { return power(x, n); }; };
    switch (static_cast<Ease>(code)) {
        case Ease::InQuad:
            return power(t, 2);
        case Ease::OutQuad:
            return out(pow(2), t);
        case Ease::InOutQuad:
            return inOut(pow(2), t);
        case Ease::InCubic:
            return power(t, 3);
        case Ease::OutCubic:
            return out(pow(3), t);
        case Ease::InOutCubic:
            return inOut(pow(3), t);
        case Ease::InQuart:
            return power(t, 4);
        case Ease::OutQuart:
            return out(pow(4), t);
        case Ease::InOutQuart:
            return inOut(pow(4), t);
        case Ease::InQuint:
            return power(t, 5);
        case Ease::OutQuint:
            return out(pow(5), t);
        case Ease::InOutQuint:
            return inOut(pow(5), t);
        case Ease::InSine:
            return inSine(t);
        case Ease::OutSine:
            // Equal to out(inSine, t), since 1 - (1 - cos((1 - t) * pi / 2)) is sin(t * pi / 2).
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            // One formula covers both halves that inOut would join.
            return 0.5f - 0.5f * std::cos(t * kPi);
        case Ease::InExpo:
            return inExpo(t);
        case Ease::OutExpo:
            return out(inExpo, t);
        case Ease::InOutExpo:
            return inOut(inExpo, t);
        case Ease::InCirc:
            return inCirc(t);
        case Ease::OutCirc:
            return out(inCirc, t);
        case Ease::InOutCirc:
            return inOut(inCirc, t);
        case Ease::Linear:
            return t;
        case Ease::Spring:
            return spring(t);
        case Ease::InBounce:
            return inBounce(t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return inOut(inBounce, t);
        case Ease::InBack:
            return inBack(t);
        case Ease::OutBack:
            return out(inBack, t);
        case Ease::InOutBack:
            return inOut(inBackStrong, t);
        case Ease::InElastic:
            return inElastic(t);
        case Ease::OutElastic:
            return out(inElastic, t);
        case Ease::InOutElastic:
            return inOut(inElasticWide, t);
        case Ease::Punch:
            return punch(t);
    }
    // Each valid code returns from a case above; this gives the function a value on the remaining
    // path.
    return t;
}

}  // namespace engine
