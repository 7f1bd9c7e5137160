#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine

// Shows the stored vibration switch on the settings page: `OnObj` while it is on, `OffObj`
// while it is off. It reads the switch when it is shown and when `Refresh` is called, which the
// vibration button does after its own click.
class VibrationSwitchView : public engine::Component {
public:
    engine::Ref<engine::GameObject> OnObj;
    engine::Ref<engine::GameObject> OffObj;

    void Refresh();
    static void describe(engine::SchemaBuilder<VibrationSwitchView>& s);

protected:
    void onEnable() override { Refresh(); }
};
