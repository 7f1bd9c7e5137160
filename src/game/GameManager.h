#pragma once

#include <span>

#include "engine/core/Component.h"
#include "engine/core/Schema.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

// Knows which level is played and how much liquid it needs; one per load of the game scene.
class GameManager : public engine::Component {
public:
    enum class e_GameState { None, GamePlay, LC, LF, PLF };

    static GameManager* Instance;

    e_GameState m_GameState = e_GameState::None;
    int SelectedLevelNo = 0;

    ~GameManager() override;
    void InitLevelData();
    static void describe(engine::SchemaBuilder<GameManager>& s);

protected:
    void onCreate() override;
};

std::span<const engine::EnumEntry<GameManager::e_GameState>> enumEntries(GameManager::e_GameState);
