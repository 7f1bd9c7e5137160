/*
 * Sets up the selected level and holds the counts and state that play is judged by. InitLevelData
 * reads the selected number, leaves just that level active, fills in the HUD, resets the running
 * counts and then derives each collector's target from the level's liquids. Collectors, tags and
 * target counts are matched by their position in parallel lists. The pages reach all this through
 * a small adapter that looks up the current manager on each call, so they get neutral answers
 * while there is none.
 */
#include "game/level/GameManager.h"

#include "ads/AdManager.h"
#include "audio/AudioClipManager.h"
#include "boot/StaticVariables.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/collect/CollectingHandler.h"
#include "game/hud/PlayAreaUIHandler.h"
#include "game/level/LevelInfo.h"
#include "game/liquid/WaterCreator.h"
#include "platform/log/Log.h"
#include "screens/LevelPlay.h"
#include "screens/SETTINGUTILS.h"

GameManager* GameManager::Instance = nullptr;

namespace {
using GS = GameManager::e_GameState;
constexpr engine::EnumEntry<GS> kStates[] = {
    {"None", GS::None}, {"GamePlay", GS::GamePlay}, {"LC", GS::LC}, {"LF", GS::LF}, {"PLF", GS::PLF}};

}  // namespace

std::span<const engine::EnumEntry<GameManager::e_GameState>> enumEntries(GameManager::e_GameState) { return kStates; }

GameManager::~GameManager() {
    // Only the manager that is still current undoes its registration. One that has been replaced
    // must leave both the pointer and the level count to its successor.
    if (Instance != this) return;
    Instance = nullptr;
    StaticVariables::LevelsAvailable(StaticVariables::TotalLevels);
}

void GameManager::describe(engine::SchemaBuilder<GameManager>& s) {
    s.field("PlayAreaCamera", &GameManager::PlayAreaCamera)
        .field("m_GameState", &GameManager::m_GameState)
        .field("LvlRewards", &GameManager::LvlRewards)
        .field("LevelsList", &GameManager::LevelsList)
        .field("TypeColors", &GameManager::TypeColors)
        .field("CharacterMaterials", &GameManager::CharacterMaterials)
        .field("BaseMaterials", &GameManager::BaseMaterials)
        .field("T_PercentageTxt", &GameManager::T_PercentageTxt)
        .method("InitLevelData", &GameManager::InitLevelData)
        .method("SetToggles", &GameManager::SetToggles);
}

void GameManager::onCreate() {
    Instance = this;
    // The stored levels are read against the levels this scene holds.
    StaticVariables::LevelsAvailable(static_cast<int>(LevelsList.size()));
}

void GameManager::onStart() {
    SetToggles();
    AudioClipManager::Play(AudioClipManager::MenuSounds::BG);
}

void GameManager::SetToggles() {
    SETTINGUTILS::GetSaved_SoundStatus();
    SETTINGUTILS::GetSaved_MusicStatus();
}

// Gives a pointer so that one switch serves both reading and writing. Types outside 1 to 5 have no
// counter and give null, which callers must check.
int* GameManager::typeTotal(int type) {
    switch (type) {
        case 1: return &Type1_TotalCount;
        case 2: return &Type2_TotalCount;
        case 3: return &Type3_TotalCount;
        case 4: return &Type4_TotalCount;
        case 5: return &Type5_TotalCount;
        default: return nullptr;
    }
}

int GameManager::TypeTotalCount(int type) const {
    // The cast is only there to reuse the non-const lookup; the counter is read and never written
    // here.
    const int* total = const_cast<GameManager*>(this)->typeTotal(type);
    return total ? *total : 0;
}

void GameManager::SetTag(CollectingHandler& handler, int Type) {
    // Type 3 gives "Type3"; a type outside 1 to 5 leaves the tag the handler already had.
    if (Type >= 1 && Type <= 5) handler.thisTag = "Type" + std::to_string(Type);
}

void GameManager::InitLevelData() {
    StaticVariables::LevelsAvailable(static_cast<int>(LevelsList.size()));
    const int n = StaticVariables::_iSelectedLevel();
    SelectedLevelNo = n;
    PlayAreaUIHandler* hud = PlayAreaUIHandler::_Instance;
    if (hud && hud->T_LvlNo) hud->T_LvlNo->text = "LEVEL " + std::to_string(n);

    // Every level is switched off before the number is checked, so at most one listed level is
    // active afterwards, and none when the number is bad.
    for (auto& level : LevelsList)
        if (level) level->gameObject().setActive(false);
    // Level numbers count from 1 and list positions from 0: with 20 levels, 20 is the last valid
    // number and uses entry 19. A bad number or an empty entry returns here, before the counts and
    // the game state are touched.
    if (n < 1 || n > static_cast<int>(LevelsList.size()) || !LevelsList[static_cast<size_t>(n - 1)]) {
        platform::log::error("no level " + std::to_string(n) + " in the level list of " +
                             std::to_string(LevelsList.size()));
        return;
    }
    LevelInfo& level = *LevelsList[static_cast<size_t>(n - 1)];
    level.gameObject().setActive(true);

    if (hud) {
        // The tutorial shows its hand; a level that brings something new says what in one line.
        const bool tutorial = n == 1;
        // Level 1 shows G_Help1 even if it has a hint, and that hint is not written. Other levels
        // show G_Help2 when their hint is not empty, and the rest hide all help.
        if (tutorial || !level.hint.empty()) {
            engine::setActive(hud->G_HelpMain, true);
            engine::setActive(hud->G_Help1, tutorial);
            engine::setActive(hud->G_Help2, !tutorial);
            if (!tutorial && hud->T_HelpText) hud->T_HelpText->text = level.hint;
            engine::ui::RectTransform* panel =
                hud->G_Help2 ? hud->G_Help2->getComponent<engine::ui::RectTransform>() : nullptr;
            if (!tutorial && panel) {
                panel->anchoredPosition = {level.hintX, level.hintY};
                panel->size = level.hintSize;
            }
            hud->b_IsHelpActive = true;
        } else {
            hud->HideHelp();
        }
    }

    LiquidWrongCollectedCount = 0;
    TotalCollectedCount = 0;
    scr_Levelinfo = &level;
    Type1_TotalCount = Type2_TotalCount = Type3_TotalCount = Type4_TotalCount = Type5_TotalCount = 0;
    m_GameState = e_GameState::GamePlay;
    Percentage = 0;
    WrongPercentage = 0;

    // An empty collector reference still gets its entries in both count lists, so that position i
    // means the same collector everywhere. The tag list needs an entry for each position too.
    for (size_t i = 0; i < level.CollectingHandlersList.size(); ++i) {
        if (CollectingHandler* collector = level.CollectingHandlersList[i].get())
            collector->SetTagNIndex(level.CollectingHandlersTagList[i], static_cast<int>(i));
        LiquidTargetCountList.push_back(0);
        LiquidCollectedCountList.push_back(0);
    }
    for (size_t j = 0; j < level.LiquidList.size(); ++j) {
        engine::GameObject* liquid = level.LiquidList[j].get();
        if (!liquid) continue;
        liquid->setActive(true);
        const WaterCreator* spawner = liquid->getComponent<WaterCreator>();
        // The target is the size of the spawner's grid: 10 rows of 5 columns make 50 drops. With
        // one collector of that type, its target and the total both grow by 50. A liquid without a
        // spawner adds 0, and one whose type no collector has leaves the total unchanged.
        const int amount = spawner ? spawner->rows * spawner->columns : 0;
        const int type = level.LiquidTagsList[j];
        for (size_t i = 0; i < level.CollectingHandlersList.size(); ++i) {
            if (level.CollectingHandlersTagList[i] != type) continue;
            LiquidTargetCountList[i] += amount;
            TotalTargetCount += amount;
        }
        if (int* total = typeTotal(type)) *total = amount;
    }
    if (T_PercentageTxt) T_PercentageTxt->text = std::to_string(Percentage) + "%";
    if (AdManager::instance) AdManager::instance->RunActions(AdManager::PageType::InGame, 1, 0);
}

namespace {

// The pages read the level being played through here.
class ManagerLevelPlay final : public LevelPlay {
public:
    // True means a manager was there to ask, not that a level started: a number outside the list
    // also gives true.
    bool InitLevelData() override {
        if (!GameManager::Instance) return false;
        GameManager::Instance->InitLevelData();
        return true;
    }
    const std::vector<int>* LvlRewards() const override {
        // Points into the manager's own list, so it must not be kept beyond the manager's life.
        return GameManager::Instance ? &GameManager::Instance->LvlRewards : nullptr;
    }
    int Percentage() const override { return GameManager::Instance ? GameManager::Instance->Percentage : 0; }
    bool LostStuck() const override {
        return GameManager::Instance && GameManager::Instance->m_LossReason == GameManager::e_LossReason::Stuck;
    }
};

}  // namespace

void provideLevelPlay() {
    // Static, so the object outlives this call and whoever uses the seam later still finds it. It
    // holds no state of its own, so it keeps working when one manager replaces another.
    static ManagerLevelPlay play;
    engine::Seam<LevelPlay>::provide(play);
}
