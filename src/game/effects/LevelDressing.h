#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine

class LevelInfo;

// Gives each level, when it starts, the parts that show how it works, from what its objects
// are rather than from anything in the level file: a tapped pin gets a knob on the side it
// slides out to, a dragged pin a grooved track with an arrow, a turning pin a hinge at its
// pivot, and a pipe spawner a pipe behind its mouth. It also hangs a soft backdrop behind the
// play area.
class LevelDressing : public engine::Component {
public:
    static void describe(engine::SchemaBuilder<LevelDressing>& s);
    void onUpdate() override;

    // Dresses one level now (the game does it by itself for the level that starts).
    static void Dress(engine::GameObject& level);

private:
    void ensureBackdrop();
    engine::Ref<LevelInfo> dressed_;
    engine::Ref<engine::GameObject> backdrop_;
};
