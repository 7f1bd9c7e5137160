#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine

// A pin group: the body that moves, where it goes, and whether it is out. Every touch area
// (PinPuller) below it shares the one switch.
class MainPinHandler : public engine::Component {
public:
    engine::Ref<engine::GameObject> MainObj;
    engine::Ref<engine::GameObject> targetPoint;
    bool _switch = false;

    static void describe(engine::SchemaBuilder<MainPinHandler>& s);
};
