#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "pagekit/Page.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine

// The page after the last level is won: every level is done; replay from the first level or pick
// one on the level map.
class EndOfRoadHandler : public Page<EndOfRoadHandler> {
public:
    static EndOfRoadHandler* _Instance;

    engine::Ref<engine::GameObject> EndObj;

    EndOfRoadHandler() : Page(_Instance) {}
    void Open();
    void Close();
    void ReplayClick();
    void LevelMapClick();
    static void describe(engine::SchemaBuilder<EndOfRoadHandler>& s);

protected:
    void hideOnCreate() override;
};
