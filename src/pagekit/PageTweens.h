#pragma once

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// The entry animations the pop-ups share, all with the spring ease and in local coordinates.
namespace page_tweens {

enum class PopStart {
    // Stop the button's tweens and set it to full size first.
    Reset,
    // Take the button as it is (a late close button keeps whatever it was doing).
    AsIs,
};

// Puts the panel at its rest position and slides it in from `from` over 0.4 s. With
// `stopFirst`, tweens still running on the panel end first.
void slideIn(const engine::Ref<engine::GameObject>& panel, const glm::vec3& from,
             const glm::vec3& rest = glm::vec3(0.0f), bool stopFirst = false);
// Stops the button's tweens, shrinks it to nothing and grows it to full size after `delay`.
void growIn(const engine::Ref<engine::GameObject>& button, float delay, float time);
// Scales the button in from nothing after `delay` seconds.
void popIn(const engine::Ref<engine::GameObject>& button, float delay, float time, PopStart start = PopStart::Reset);

}  // namespace page_tweens
