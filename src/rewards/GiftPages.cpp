/*
 * Runs three reward pop-ups that hide themselves on creation and wait for Open: a one-time welcome
 * gift, a random coin gift for a video, and an item unlocked by a video. Video results arrive
 * through requestRewardVideo callbacks, which look at the page's state again before giving
 * anything. Claims and unlocks are kept in engine::prefs and so outlast the page objects, while
 * the static instance pointers let other code reach the live page. The welcome page pays the coins
 * itself, the gift box hands its amount to CoinsAddedPopUp, and the unlock page reopens itself to
 * show the result.
 */
#include "rewards/GiftPages.h"

#include "ads/AdManager.h"
#include "audio/AudioClipManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/log/Log.h"
#include "rewards/CallbacksController.h"
#include "rewards/CoinsAddedPopUp.h"
#include "rewards/RewardVideo.h"
#include "pagekit/PageTweens.h"

WelcomeGiftPage* WelcomeGiftPage::instance = nullptr;
GiftBoxPopUp* GiftBoxPopUp::instance = nullptr;
WatchToUnlockPopUp* WatchToUnlockPopUp::instance = nullptr;

namespace {

const glm::vec3 kFromBelow{0.0f, 1000.0f, 0.0f};

void click() { AudioClipManager::Play(AudioClipManager::MenuSounds::Button); }

}  // namespace

// ---- Welcome gift

WelcomeGiftPage::~WelcomeGiftPage() {
    // Clears the pointer only if it is still its own: a newer page may have registered in onCreate
    // before this one is destroyed, and must stay reachable.
    if (instance == this) instance = nullptr;
}

void WelcomeGiftPage::describe(engine::SchemaBuilder<WelcomeGiftPage>& s) {
    s.field("PopUp", &WelcomeGiftPage::PopUp)
        .field("ClaimBtn", &WelcomeGiftPage::ClaimBtn)
        .field("Desc", &WelcomeGiftPage::Desc)
        .method("Open", &WelcomeGiftPage::Open)
        .method("Close", &WelcomeGiftPage::Close)
        .method("claimBtnClick", &WelcomeGiftPage::claimBtnClick);
}

void WelcomeGiftPage::onCreate() {
    instance = this;
    gameObject().setActive(false);
}

void WelcomeGiftPage::Open() {
    platform::log::info("----------- welcomegift open");
    gameObject().setActive(true);
    // A claim switches the button off, and claimBtnClick ignores a button that is off, so each
    // opening has to switch it on again.
    if (auto* button = ClaimBtn ? ClaimBtn->getComponent<engine::ui::Button>() : nullptr) button->interactable = true;
    page_tweens::slideIn(PopUp, kFromBelow);
}

// Two guards keep the gift single: the disabled button stops a repeated tap on this page, and the
// stored key stops a claim after a restart or on another page object. Both come before the
// payment.
void WelcomeGiftPage::claimBtnClick() {
    click();
    auto* button = ClaimBtn ? ClaimBtn->getComponent<engine::ui::Button>() : nullptr;
    if (button && !button->interactable) return;
    if (engine::prefs::getInt(kClaimedKey, 0) == 1) return;  // paid already, by an earlier tap
    const int reward = AdManager::instance ? AdManager::instance->WelcomeGiftReward : 0;
    // Without a controller object the static Pay still credits the coins, so the claim is not
    // lost.
    if (CallbacksController::instance)
        CallbacksController::instance->AddCoins(reward, RewardDescType::WelcomeGift, RewardType::WelcomeGift);
    else
        CallbacksController::Pay(reward);
    // TimedRewardsOpener::onStart reads this key too, and offers the gift as long as it is not 1.
    engine::prefs::setInt(kClaimedKey, 1);
    if (button) button->interactable = false;
    Close();
}

// Hiding the page is not enough here: start-up waits behind the gift, and LoadFirstScene is what
// moves it on.
void WelcomeGiftPage::Close() {
    gameObject().setActive(false);
    if (AdManager::instance) AdManager::instance->LoadFirstScene();
}

// ---- Gift box

GiftBoxPopUp::~GiftBoxPopUp() {
    if (instance == this) instance = nullptr;
}

void GiftBoxPopUp::describe(engine::SchemaBuilder<GiftBoxPopUp>& s) {
    s.field("PopUp", &GiftBoxPopUp::PopUp)
        .field("ContinueBtn", &GiftBoxPopUp::ContinueBtn)
        .field("NoThanksBtn", &GiftBoxPopUp::NoThanksBtn)
        .method("Open", &GiftBoxPopUp::Open)
        .method("Close", &GiftBoxPopUp::Close)
        .method("ContinueBtnClick", &GiftBoxPopUp::ContinueBtnClick)
        .method("NoThanksBtnClick", &GiftBoxPopUp::NoThanksBtnClick);
}

void GiftBoxPopUp::onCreate() {
    instance = this;
    gameObject().setActive(false);
}

void GiftBoxPopUp::Open() {
    platform::log::info("----------- welcomegift open");
    gameObject().setActive(true);
    page_tweens::slideIn(PopUp, kFromBelow, glm::vec3(0.0f), true);
    page_tweens::popIn(NoThanksBtn, 1.5f, 0.5f);
}

void GiftBoxPopUp::ContinueBtnClick() {
    click();
    // The result may come long after the tap, so the callback works on the page it is handed and
    // ignores a gift box that has been hidden meanwhile.
    requestRewardVideo(*this, [](GiftBoxPopUp& page, bool rewarded) {
        // Closed early: the gift box stays for another try.
        if (!rewarded || !page.gameObject().activeSelf()) return;
        platform::log::info("------ GiftBox Watched video successfully");
        page.Close();
        const std::vector<int>* amounts = AdManager::instance ? &AdManager::instance->GiftBoxCoinsList : nullptr;
        // Checked before the draw, because an empty list would make the upper bound below -1. The
        // box is already closed by then, so the player gets no coins and the log holds the reason.
        if (!amounts || amounts->empty()) {
            platform::log::error("the gift box has no amounts to give");
            return;
        }
        // The upper bound is the last index, not the length: four amounts give a bound of 3.
        const int pick = engine::Engine::current().random().range(0, static_cast<int>(amounts->size()) - 1);
        if (CoinsAddedPopUp::instance)
            CoinsAddedPopUp::instance->Open((*amounts)[static_cast<size_t>(pick)], RewardDescType::Gift);
    });
}

void GiftBoxPopUp::NoThanksBtnClick() {
    click();
    Close();
}

void GiftBoxPopUp::Close() { gameObject().setActive(false); }

// ---- Watch to unlock

WatchToUnlockPopUp::~WatchToUnlockPopUp() {
    if (instance == this) instance = nullptr;
}

void WatchToUnlockPopUp::describe(engine::SchemaBuilder<WatchToUnlockPopUp>& s) {
    s.field("PopUp", &WatchToUnlockPopUp::PopUp)
        .field("NoThanksBtn", &WatchToUnlockPopUp::NoThanksBtn)
        .field("WatchTounlockPop", &WatchToUnlockPopUp::WatchTounlockPop)
        .field("CongratulationsPop", &WatchToUnlockPopUp::CongratulationsPop)
        .field("AllUpgrades", &WatchToUnlockPopUp::AllUpgrades)
        .field("UnlockUpgradeIndexs", &WatchToUnlockPopUp::UnlockUpgradeIndexs)
        .method("Open", &WatchToUnlockPopUp::Open)
        .method("Close", &WatchToUnlockPopUp::Close)
        .method("WatchToUnlockBtnClick", &WatchToUnlockPopUp::WatchToUnlockBtnClick)
        .method("ContinueBtnClick", &WatchToUnlockPopUp::ContinueBtnClick)
        .method("FadeIn", &WatchToUnlockPopUp::FadeIn)
        .validate([](const WatchToUnlockPopUp& p) {
            // One position is used for both lists: AllUpgrades gives the object to show and
            // UnlockUpgradeIndexs the number in its store key. Unequal lengths would offer an item
            // without a key or a key without an item.
            if (p.AllUpgrades.size() != p.UnlockUpgradeIndexs.size())
                throw engine::FieldError("AllUpgrades and UnlockUpgradeIndexs must have the same length (" +
                                         std::to_string(p.AllUpgrades.size()) + " and " +
                                         std::to_string(p.UnlockUpgradeIndexs.size()) + ")");
        });
}

void WatchToUnlockPopUp::onCreate() {
    instance = this;
    gameObject().setActive(false);
}

// Takes a position in the list, not an item number. With UnlockUpgradeIndexs {4, 7}, position 1
// reads the key "Sportbike_7". The caller keeps the position in range.
bool WatchToUnlockPopUp::isUnlocked(size_t position) const {
    return engine::prefs::getInt(kItemKeyPrefix + std::to_string(UnlockUpgradeIndexs[position]), 0) != 0;
}

// An empty list counts as all unlocked, which makes Open return before it looks for an item to
// offer.
bool WatchToUnlockPopUp::IsAllUpgradesUnLocked() const {
    for (size_t i = 0; i < UnlockUpgradeIndexs.size(); ++i)
        if (!isUnlocked(i)) return false;
    return true;
}

// Searches forward from the stored position, wrapping at the end, and stores each step so that the
// next offer resumes there. With three items, a stored 1 and positions 1 and 2 unlocked, it moves
// to 2, then to 0, and returns 0. A stored position outside the list starts the search at 0.
int WatchToUnlockPopUp::GetLockedUpgradeIndex() {
    const int count = static_cast<int>(UnlockUpgradeIndexs.size());
    int p = engine::prefs::getInt("CurrentUpgradeIndex", 0);
    if (p < 0 || p >= count) p = 0;
    // Callers make sure one item is still locked; the bound keeps a full list from spinning.
    for (int steps = 0; steps < count && isUnlocked(static_cast<size_t>(p)); ++steps) {
        p = p + 1 < count ? p + 1 : 0;
        engine::prefs::setInt("CurrentUpgradeIndex", p);
    }
    return p;
}

void WatchToUnlockPopUp::ShowUpgrade() {
    platform::log::info("--- SelectedGunIndex=" + std::to_string(SelectedUpgradeIndex));
    if (AdManager::instance) engine::setActive(AdManager::instance->Upgrades_N_Camera, true);
    if (SelectedUpgradeIndex >= 0 && SelectedUpgradeIndex < static_cast<int>(AllUpgrades.size()))
        engine::setActive(AllUpgrades[static_cast<size_t>(SelectedUpgradeIndex)], true);
}

engine::ui::Text* WatchToUnlockPopUp::declineLabel() const {
    if (!NoThanksBtn || NoThanksBtn->childCount() == 0) return nullptr;
    return NoThanksBtn->child(0).getComponent<engine::ui::Text>();
}

void WatchToUnlockPopUp::Open() {
    // The flag lets the congratulations through after the last item is unlocked, when nothing is
    // left to offer.
    if (IsAllUpgradesUnLocked() && !IsShowUnlockedPop) return;
    gameObject().setActive(true);
    engine::setActive(WatchTounlockPop, false);
    engine::setActive(CongratulationsPop, false);
    // Hides every item first, so that an item shown by an earlier opening does not stand beside
    // the one ShowUpgrade turns on.
    for (const auto& item : AllUpgrades) engine::setActive(item, false);
    if (IsShowUnlockedPop) {
        platform::log::info("-- watch to unlock success selectedgun=" + std::to_string(SelectedUpgradeIndex));
        engine::prefs::setInt("UpgradeSingleItemWatch", 1);
        engine::setActive(CongratulationsPop, true);
        ShowUpgrade();
    } else {
        engine::setActive(WatchTounlockPop, true);
        // Must come before ShowUpgrade, which shows whatever SelectedUpgradeIndex points at. The
        // congratulations branch leaves the index alone, so it shows the item just unlocked.
        SelectedUpgradeIndex = GetLockedUpgradeIndex();
        ShowUpgrade();
        page_tweens::popIn(NoThanksBtn, 0.5f, 0.5f, page_tweens::PopStart::AsIs);
    }
    page_tweens::slideIn(PopUp, kFromBelow);
    // The decline label stays invisible for two seconds, then fades in over two more.
    if (engine::ui::Text* label = declineLabel()) {
        // A fade left over from an earlier opening would go on writing its own alpha over the zero
        // set below.
        engine::tween::stopAll(label->gameObject());
        label->color.a = 0.0f;
    }
    // Drops a call still pending from an earlier opening, which would start the fade too soon.
    cancelInvoke("FadeIn");
    invoke("FadeIn", 2.0f);
}

void WatchToUnlockPopUp::FadeIn() {
    engine::ui::Text* label = declineLabel();
    if (!label) return;
    // The fade can outlive the label, so the callback holds a Ref and tests it before each write.
    engine::Ref<engine::ui::Text> text(label);
    engine::TweenOptions fade;
    fade.time = 2.0f;
    engine::tween::value(label->gameObject(), label->color.a, 1.0f, fade, [text](float alpha) {
        if (text) text->color.a = alpha;
    });
}

void WatchToUnlockPopUp::WatchToUnlockBtnClick() {
    click();
    platform::log::info("---- MenuWatchVideo Click");
    requestRewardVideo(*this, [](WatchToUnlockPopUp& page, bool rewarded) {
        if (!rewarded || page.IsShowUnlockedPop) return;  // closed early: the offer stays
        // A negative index turns into a huge unsigned number, so the single comparison below
        // rejects it as well as one past the end.
        const auto position = static_cast<size_t>(page.SelectedUpgradeIndex);
        if (position >= page.UnlockUpgradeIndexs.size()) return;
        engine::prefs::setInt(kItemKeyPrefix + std::to_string(page.UnlockUpgradeIndexs[position]), 1);
        // Set before Open, which reads it to choose the congratulations. It also makes a second
        // video result return early above.
        page.IsShowUnlockedPop = true;
        page.Open();
    });
}

void WatchToUnlockPopUp::ContinueBtnClick() {
    click();
    Close();
}

void WatchToUnlockPopUp::Close() {
    if (AdManager::instance) engine::setActive(AdManager::instance->Upgrades_N_Camera, false);
    gameObject().setActive(false);
}
