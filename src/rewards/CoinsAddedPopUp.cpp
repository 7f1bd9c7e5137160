/*
 * Shows a coin reward and pays it out once, either plainly or doubled after a rewarded video.
 * Open() sets the amount and clears claimed_, a button handler pays through pay(), which sets
 * claimed_ again, and Close() hides the page. Both claim paths test claimed_ before paying, so one
 * Open() leads to at most one payout.
 */
#include "rewards/CoinsAddedPopUp.h"

#include "audio/AudioClipManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/ui/Text.h"
#include "rewards/CallbacksController.h"
#include "rewards/RewardVideo.h"
#include "pagekit/PageTweens.h"

CoinsAddedPopUp* CoinsAddedPopUp::instance = nullptr;

namespace {

// The thank-you line for a reward kind; null keeps the line the page has.
const char* thankYouLine(RewardDescType kind) {
    // An empty string is not null: Notification and Other blank the line instead of keeping the
    // old text.
    switch (kind) {
        case RewardDescType::WatchVideo: return "Thank you for Watching!";
        case RewardDescType::Sharing: return "Thank you for Sharing!";
        case RewardDescType::Rating: return "Thank you for Rating!";
        case RewardDescType::Notification: return "";
        case RewardDescType::Gift: return "Claim your gift.";
        case RewardDescType::Other: return "";
        default: return nullptr;
    }
}

}  // namespace

CoinsAddedPopUp::~CoinsAddedPopUp() {
    if (instance == this) instance = nullptr;
}

void CoinsAddedPopUp::describe(engine::SchemaBuilder<CoinsAddedPopUp>& s) {
    s.field("PopUp", &CoinsAddedPopUp::PopUp)
        .field("ClaimBtn", &CoinsAddedPopUp::ClaimBtn)
        .field("Claim2XBtn", &CoinsAddedPopUp::Claim2XBtn)
        .field("Desc", &CoinsAddedPopUp::Desc)
        .field("RewardDesc", &CoinsAddedPopUp::RewardDesc)
        .field("gotCoins", &CoinsAddedPopUp::gotCoins)
        .method("Close", &CoinsAddedPopUp::Close)
        .method("ClaimBtnClick", &CoinsAddedPopUp::ClaimBtnClick)
        .method("Claim2XBtnClick", &CoinsAddedPopUp::Claim2XBtnClick);
}

void CoinsAddedPopUp::onCreate() {
    // Registered before the page hides itself, so it can be reached through instance and opened
    // later.
    instance = this;
    gameObject().setActive(false);
}

void CoinsAddedPopUp::Open(int Coins, RewardDescType rewardType) {
    gotCoins = Coins;
    claimed_ = false;
    // A doubled claim leaves a delayed Close behind; if the page is reopened before it fires, it
    // would hide the new reward.
    cancelInvoke("Close");
    gameObject().setActive(true);
    if (const char* line = thankYouLine(rewardType); line && Desc) Desc->text = line;
    if (RewardDesc) RewardDesc->text = std::to_string(Coins);
    page_tweens::slideIn(PopUp, {0.0f, 1000.0f, 0.0f}, {0.0f, -20.0f, 0.0f});
    // The double claim comes first; the plain one about two seconds later.
    page_tweens::growIn(Claim2XBtn, 0.4f, 0.5f);
    page_tweens::growIn(ClaimBtn, 2.5f, 0.5f);
}

void CoinsAddedPopUp::pay(int amount) {
    // Set ahead of the payment, so a claim arriving while it is under way already finds the reward
    // taken.
    claimed_ = true;
    CallbacksController::Pay(amount);
    if (AdManager::instance) AdManager::instance->ShowToast(std::to_string(amount) + " coins added successfully");
}

void CoinsAddedPopUp::ClaimBtnClick() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    if (claimed_) return;  // a second tap while the pop-up goes away pays nothing more
    // Without an ad manager there is no bonus. With 100 coins and a bonus of 20 the plain claim
    // pays 120.
    const int bonus = AdManager::instance ? AdManager::instance->RewardToWatchAnotherVideo : 0;
    pay(gotCoins + bonus);
    Close();
}

void CoinsAddedPopUp::Claim2XBtnClick() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    if (claimed_) return;
    // claimed_ is not set by the request, so the plain button can still pay before the result
    // arrives; the callback therefore tests it again.
    requestRewardVideo(*this, [](CoinsAddedPopUp& page, bool rewarded) {
        // Closed early: nothing is paid and both buttons stay.
        if (!rewarded || page.claimed_) return;
        // Read when the result arrives, not when the button is tapped. With 100 coins and a bonus
        // of 20 this pays 220, not 240.
        const int bonus = AdManager::instance ? AdManager::instance->RewardToWatchAnotherVideo : 0;
        // The bonus is added once, not doubled.
        page.pay(2 * page.gotCoins + bonus);
        // The page stays up briefly after paying; taps in that time pay nothing because claimed_
        // is already set.
        page.invoke("Close", 0.5f);
    });
}

// Only hides the page; gotCoins and claimed_ keep their values until the next Open().
void CoinsAddedPopUp::Close() { gameObject().setActive(false); }
