#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Camera;
class GameObject;
namespace ui {
class NavigationTarget;
}
}  // namespace engine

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

// Where a pin's own object lies on the screen through `camera` (the play-area camera when none
// is given), for the keys to tap it there; none without a camera.
std::optional<glm::vec2> screenPointOf(const engine::GameObject& object, const engine::Camera* camera = nullptr);
// Lets the keys reach a pin (on) or not (off) while it is enabled.
void reachByKeys(engine::ui::NavigationTarget& pin, bool on);

glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float maxStep);

}  // namespace pintouch
