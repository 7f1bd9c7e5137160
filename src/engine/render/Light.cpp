/*
 * Registers lights in the shared LiveList as they are enabled and disabled, and answers which one
 * applies and where it points. first() returns null when no light is live, the case
 * defaultDirection() is for.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/render/LiveList.h"

namespace engine {

void Light::describe(SchemaBuilder<Light>& s) {
    s.field("color", &Light::color).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
}

Light::~Light() { LiveList<Light>::remove(this); }
void Light::onEnable() { LiveList<Light>::add(this); }
void Light::onDisable() { LiveList<Light>::remove(this); }

// Normalised, so callers get a unit vector.
glm::vec3 Light::direction() const { return glm::normalize(transform().transformDirection({0, 0, 1})); }

const Light* Light::first() {
    const auto& lights = LiveList<Light>::items();
    return lights.empty() ? nullptr : lights.front();
}

// From above and to the left of a camera that looks along +z.
glm::vec3 Light::defaultDirection() { return glm::normalize(glm::vec3(0.4f, -0.8f, 0.45f)); }

}  // namespace engine
