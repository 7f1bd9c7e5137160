#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

template <class T>
class SchemaBuilder;

// The scene's directional light: it shines along its object's forward axis (+z). The first live
// one lights every lit material; with none, a light from above the camera's left shoulder does.
class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1.0f;
    Color ambient{0.42f, 0.42f, 0.46f, 1.0f};

    // Direction the light travels, in world space.
    glm::vec3 direction() const;

    static const Light* first();
    static glm::vec3 defaultDirection();

    static void describe(SchemaBuilder<Light>& s);
    ~Light() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
