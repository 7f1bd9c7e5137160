#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "pagekit/Page.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
namespace ui {
class Text;
}
}  // namespace engine

// The page after a won level: pays the level's coins, shows two or three stars, and offers
// Next, Retry and Menu.
class LevelCompleteHandler : public Page<LevelCompleteHandler> {
public:
    static LevelCompleteHandler* _Instance;

    engine::Ref<engine::GameObject> LCObj;
    engine::Ref<engine::GameObject> PlayerParticles;
    engine::Ref<engine::ui::Text> CoinsTxt;
    engine::Ref<engine::ui::Text> TotalCoinsTxt;
    std::vector<engine::Ref<engine::GameObject>> FillStars;
    int starCount = 0;    // 0 until the page has given its stars
    int starPercent = 0;  // the per cent they were given for, read as the page opens

    LevelCompleteHandler() : Page(_Instance) {}
    void Open();
    engine::Sequence ShowAnim();
    void Close();
    void RetryClick();
    void NextClick();
    void MenuBtnClick();
    void WatchVideoBtnClick() {}
    static void describe(engine::SchemaBuilder<LevelCompleteHandler>& s);

    void hideOnCreate() override;
};
