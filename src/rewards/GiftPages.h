#pragma once

#include <vector>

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

// A coin gift for a new player; closing it lets start-up go on.
class WelcomeGiftPage : public Page<WelcomeGiftPage> {
public:
    static WelcomeGiftPage* instance;
    // Stored 1 once the gift has been claimed: it is offered at every start until then.
    static constexpr const char* kClaimedKey = "WelcomeGiftClaimed";

    engine::Ref<engine::GameObject> PopUp;
    engine::Ref<engine::GameObject> ClaimBtn;
    engine::Ref<engine::ui::Text> Desc;

    void Open();
    void Close();
    void claimBtnClick();

    WelcomeGiftPage() : Page(instance) {}
    static void describe(engine::SchemaBuilder<WelcomeGiftPage>& s);
};

// After a won level at the configured levels: a video turns into a random coin gift.
class GiftBoxPopUp : public Page<GiftBoxPopUp> {
public:
    static GiftBoxPopUp* instance;

    engine::Ref<engine::GameObject> PopUp;
    engine::Ref<engine::GameObject> ContinueBtn;
    engine::Ref<engine::GameObject> NoThanksBtn;

    void Open();
    void Close();
    void ContinueBtnClick();
    void NoThanksBtnClick();

    GiftBoxPopUp() : Page(instance) {}
    static void describe(engine::SchemaBuilder<GiftBoxPopUp>& s);
};

// Offers the next still-locked item for a video, then shows it unlocked.
class WatchToUnlockPopUp : public Page<WatchToUnlockPopUp> {
public:
    static WatchToUnlockPopUp* instance;
    static constexpr const char* kItemKeyPrefix = "Sportbike_";

    engine::Ref<engine::GameObject> PopUp;
    engine::Ref<engine::GameObject> NoThanksBtn;
    engine::Ref<engine::GameObject> WatchTounlockPop;
    engine::Ref<engine::GameObject> CongratulationsPop;
    bool IsShowUnlockedPop = false;
    std::vector<engine::Ref<engine::GameObject>> AllUpgrades;
    int SelectedUpgradeIndex = 0;
    std::vector<int> UnlockUpgradeIndexs;

    void Open();
    void Close();
    void WatchToUnlockBtnClick();
    void ContinueBtnClick();
    bool IsAllUpgradesUnLocked() const;
    int GetLockedUpgradeIndex();
    void ShowUpgrade();
    void FadeIn();
    // The text on the decline button's first child, whose fade the offer runs.
    engine::ui::Text* declineLabel() const;

    WatchToUnlockPopUp() : Page(instance) {}
    static void describe(engine::SchemaBuilder<WatchToUnlockPopUp>& s);

private:
    bool isUnlocked(size_t position) const;
};
