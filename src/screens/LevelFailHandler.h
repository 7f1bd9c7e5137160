#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "pagekit/Page.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine

// The page after a lost level: Retry only.
class LevelFailHandler : public Page<LevelFailHandler> {
public:
    static LevelFailHandler* _Instance;

    engine::Ref<engine::GameObject> LFObj;

    LevelFailHandler() : Page(_Instance) {}
    void Open();
    void Close();
    void RetryClick();
    static void describe(engine::SchemaBuilder<LevelFailHandler>& s);

    void hideOnCreate() override;
};
