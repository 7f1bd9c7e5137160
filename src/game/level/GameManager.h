#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Schema.h"

namespace engine {
class Camera;
class Material;
template <class T>
class SchemaBuilder;
namespace ui {
class Text;
}
}  // namespace engine
class LevelInfo;
class CollectingHandler;

// Knows which level is played and how much liquid it needs; one per load of the game scene.
class GameManager : public engine::Component {
public:
    enum class e_GameState { None, GamePlay, LC, LF, PLF };
    // Why a lost level was lost: the tenth wrong drop, or liquid at rest short of the win with
    // no move left.
    enum class e_LossReason { WrongDrops, Stuck };

    static GameManager* Instance;

    engine::Ref<engine::Camera> PlayAreaCamera;
    e_GameState m_GameState = e_GameState::None;
    e_LossReason m_LossReason = e_LossReason::WrongDrops;
    std::vector<int> LvlRewards;
    int SelectedLevelNo = 0;
    std::vector<engine::Ref<LevelInfo>> LevelsList;
    engine::Ref<LevelInfo> scr_Levelinfo;
    std::vector<int> LiquidTargetCountList;
    std::vector<int> LiquidCollectedCountList;
    int LiquidWrongCollectedCount = 0;
    int TotalCollectedCount = 0;
    int TotalTargetCount = 0;
    int Percentage = 0;
    int WrongPercentage = 0;
    int Type1_TotalCount = 0, Type2_TotalCount = 0, Type3_TotalCount = 0, Type4_TotalCount = 0,
        Type5_TotalCount = 0;
    std::array<engine::Color, 5> TypeColors{};
    std::array<std::shared_ptr<engine::Material>, 5> CharacterMaterials;
    std::array<std::shared_ptr<engine::Material>, 5> BaseMaterials;
    engine::Ref<engine::ui::Text> T_PercentageTxt;

    ~GameManager() override;
    void InitLevelData();
    void SetTag(CollectingHandler& handler, int Type);
    void SetToggles();
    // The drop amount of a type's liquid (1..5), or 0.
    int TypeTotalCount(int type) const;

    static void describe(engine::SchemaBuilder<GameManager>& s);

    void onCreate() override;
    void onStart() override;

private:
    int* typeTotal(int type);
};

std::span<const engine::EnumEntry<GameManager::e_GameState>> enumEntries(GameManager::e_GameState);

// count * 100 / total in whole per cents; 0 when there is nothing to collect.
inline int WholePercent(int count, int total) { return total == 0 ? 0 : count * 100 / total; }
