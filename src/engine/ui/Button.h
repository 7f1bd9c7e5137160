#pragma once

#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Schema.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

namespace engine::ui {

// A pressable element. It is clicked when the pointer goes up over the same button it went down
// on, with nothing that takes the pointer on top of it, while it is interactable. Its rectangle
// takes the pointer even without an image. An Image on the same object is tinted while the
// button is held or not interactable.
//   "onClick": [{"target": "Canvas/LevelFailed", "method": "RetryClick"}]
class Button : public Component {
public:
    bool interactable = true;
    std::vector<MethodCall> onClick;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Listeners from code run after the bindings from the scene file.
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    // Runs every binding and listener; a failing one is logged and the rest still run.
    void click();

    // The tint for its image now (`held`: the pointer is down on it).
    Color tint(bool held) const;

    static void describe(SchemaBuilder<Button>& s);

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine::ui
