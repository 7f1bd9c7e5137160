#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "pagekit/Page.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
template <class T>
class SchemaBuilder;
}  // namespace engine

// The daily gift: 1000 coins, or 2000 for watching a video. Opening it records the moment.
class DailyGiftPage : public Page<DailyGiftPage> {
public:
    static DailyGiftPage* Instance;
    static constexpr int kGift = 1000;

    engine::Ref<engine::GameObject> PopUp;
    engine::Ref<engine::GameObject> ClaimDouble;
    engine::Ref<engine::GameObject> Claim;
    engine::Ref<engine::GameObject> CloseBtn;
    engine::Ref<engine::GameObject> CoinEffect;
    int CoinsCount = kGift;

    void Open();
    void Close();
    void ClaimBtnClick();
    void ClaimVideoBtnClick();
    bool claimed() const { return claimed_; }

    DailyGiftPage() : Page(Instance) {}
    static void describe(engine::SchemaBuilder<DailyGiftPage>& s);

private:
    bool claimed_ = false;
};

// Pays for the time the game was away: 200 coins for every whole hour, at most 1000.
class OfflineEarningsPage : public Page<OfflineEarningsPage> {
public:
    static OfflineEarningsPage* Instance;
    static constexpr int kCoinsPerHour = 200;
    static constexpr int kMaxCoins = 1000;

    engine::Ref<engine::GameObject> PopUp;
    engine::Ref<engine::GameObject> ClaimDouble;
    engine::Ref<engine::GameObject> Claim;
    engine::Ref<engine::ui::Text> CoinsTxt;
    engine::Ref<engine::GameObject> CoinsBlastEffect;
    int offlineEarningcount = 0;

    // The amount an absence of `hours` earns: nothing for a clock put back.
    static int EarningsFor(double hours);

    void Open(double Hours);
    void Close();
    void ClaimBtnClick();
    void Claim_DoubleClick();
    bool claimed() const { return claimed_; }

    OfflineEarningsPage() : Page(Instance) {}
    static void describe(engine::SchemaBuilder<OfflineEarningsPage>& s);

private:
    bool claimed_ = false;
};
