#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine

// The in-game loading panel, visible while the game scene comes up and hidden by the first
// liquid spawn that ends.
class LoadingHandler : public engine::Component {
public:
    static LoadingHandler* _Instance;
    engine::Ref<engine::GameObject> LoadingObj;

    ~LoadingHandler() override;
    void Open();
    void Close();
    static void describe(engine::SchemaBuilder<LoadingHandler>& s);

protected:
    void onCreate() override;
};
