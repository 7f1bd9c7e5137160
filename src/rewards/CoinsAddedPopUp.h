#pragma once

#include "ads/AdManager.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "pagekit/Page.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
namespace ui {
class Text;
}
}  // namespace engine

// Announces a coin reward: claim it, or claim twice as much for watching a video.
class CoinsAddedPopUp : public Page<CoinsAddedPopUp> {
public:
    static CoinsAddedPopUp* instance;

    engine::Ref<engine::GameObject> PopUp;
    engine::Ref<engine::GameObject> ClaimBtn;
    engine::Ref<engine::GameObject> Claim2XBtn;
    engine::Ref<engine::ui::Text> Desc;
    engine::Ref<engine::ui::Text> RewardDesc;
    int gotCoins = 0;

    void Open(int Coins, RewardDescType rewardType);
    void Close();
    void ClaimBtnClick();
    void Claim2XBtnClick();
    // True once the reward on show has been paid; the next Open offers a new one.
    bool claimed() const { return claimed_; }

    CoinsAddedPopUp() : Page(instance) {}
    static void describe(engine::SchemaBuilder<CoinsAddedPopUp>& s);

private:
    void pay(int amount);
    bool claimed_ = false;
};
