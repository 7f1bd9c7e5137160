#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

// Touches cast into the level through the play-area camera.
namespace pintouch {

// False while the pointer is over a button or a page.
bool touchesTheLevel();
// Objects hit by a ray from the play-area camera through a screen point, nearest first (the
// object of the hit collider's rigid body, or the collider's own object).
std::vector<engine::GameObject*> hitsAt(glm::vec2 screenPoint, float maxDistance);
// The nearest object hit, or null.
engine::GameObject* nearestAt(glm::vec2 screenPoint);
// The first touch on a pin takes the help overlay away.
void hideHelpIfShowing();

glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float maxStep);

}  // namespace pintouch
