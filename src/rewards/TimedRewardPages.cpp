// The two pages of the reward clock: the daily gift and offline earnings.

#include <cmath>

#include "ads/AdManager.h"
#include "audio/AudioClipManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/ui/Text.h"
#include "platform/log/Log.h"
#include "rewards/CallbacksController.h"
#include "rewards/DailyGiftPage.h"
#include "rewards/DateController.h"
#include "rewards/RewardVideo.h"
#include "pagekit/PageTweens.h"

DailyGiftPage* DailyGiftPage::Instance = nullptr;
OfflineEarningsPage* OfflineEarningsPage::Instance = nullptr;

namespace {

// Seconds the page stays open after a claim, leaving time for the coin effect to be seen.
constexpr float kCloseAfterClaim = 1.5f;
const glm::vec3 kFromLeft{-1000.0f, 0.0f, 0.0f};

// Pays once, plays the coin effect and closes the page after a moment.
template <class Page>
void claim(Page& page, int amount, engine::Ref<engine::GameObject>& effect, bool& claimed) {
    // The flag is the page's own claimed_, passed by reference and shared by its plain and video
    // buttons, so whichever claims first shuts out the other.
    if (claimed) return;
    claimed = true;
    CallbacksController::Pay(amount);
    if (AdManager::instance) AdManager::instance->EnableParticlesCamera();
    engine::setActive(effect, true);
    // Calls Close by its registered name, so the name in describe and this text must stay the
    // same.
    page.invoke("Close", kCloseAfterClaim);
}

// Undoes the EnableParticlesCamera of claim. It runs for a page closed without a claim too.
void closePage(engine::Component& page) {
    if (AdManager::instance) AdManager::instance->DisableParticlesCamera();
    page.gameObject().setActive(false);
}

}  // namespace

DailyGiftPage::~DailyGiftPage() {
    // Leaves the pointer alone when a newer page has already taken it over.
    if (Instance == this) Instance = nullptr;
}

void DailyGiftPage::describe(engine::SchemaBuilder<DailyGiftPage>& s) {
    s.field("PopUp", &DailyGiftPage::PopUp)
        .field("ClaimDouble", &DailyGiftPage::ClaimDouble)
        .field("Claim", &DailyGiftPage::Claim)
        .field("CloseBtn", &DailyGiftPage::CloseBtn)
        .field("CoinEffect", &DailyGiftPage::CoinEffect)
        .method("Open", &DailyGiftPage::Open)
        .method("Close", &DailyGiftPage::Close)
        .method("ClaimBtnClick", &DailyGiftPage::ClaimBtnClick)
        .method("ClaimVideoBtnClick", &DailyGiftPage::ClaimVideoBtnClick);
}

void DailyGiftPage::onCreate() {
    Instance = this;
    gameObject().setActive(false);
}

void DailyGiftPage::Open() {
    claimed_ = false;
    // A Close still pending from an earlier claim would otherwise hide the page just reopened.
    cancelInvoke("Close");
    gameObject().setActive(true);
    engine::setActive(CoinEffect, false);
    page_tweens::slideIn(PopUp, kFromLeft);
    // The video claim doubles this field in place. Without the reset, a page object opened again
    // after a doubled claim would start from 2000 and could pay 4000.
    CoinsCount = kGift;
    page_tweens::popIn(ClaimDouble, 0.6f, 0.5f);
    page_tweens::popIn(Claim, 0.8f, 0.5f);
    page_tweens::popIn(CloseBtn, 2.5f, 0.5f, page_tweens::PopStart::AsIs);
    // The moment is taken on opening, claimed or not.
    if (DateController::Instance) DateController::Instance->SetDailyGiftLastTime();
}

void DailyGiftPage::ClaimBtnClick() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    claim(*this, CoinsCount, CoinEffect, claimed_);
}

void DailyGiftPage::ClaimVideoBtnClick() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    if (claimed_) return;
    requestRewardVideo(*this, [](DailyGiftPage& page, bool rewarded) {
        // Checked again because the plain button may have been used between the request and the
        // result.
        if (page.claimed_) return;
        // A video closed early still pays the plain gift.
        if (rewarded) page.CoinsCount = 2 * page.CoinsCount;
        claim(page, page.CoinsCount, page.CoinEffect, page.claimed_);
    });
}

void DailyGiftPage::Close() { closePage(*this); }

OfflineEarningsPage::~OfflineEarningsPage() {
    if (Instance == this) Instance = nullptr;
}

void OfflineEarningsPage::describe(engine::SchemaBuilder<OfflineEarningsPage>& s) {
    s.field("PopUp", &OfflineEarningsPage::PopUp)
        .field("ClaimDouble", &OfflineEarningsPage::ClaimDouble)
        .field("Claim", &OfflineEarningsPage::Claim)
        .field("CoinsTxt", &OfflineEarningsPage::CoinsTxt)
        .field("CoinsBlastEffect", &OfflineEarningsPage::CoinsBlastEffect)
        .method("Close", &OfflineEarningsPage::Close)
        .method("ClaimBtnClick", &OfflineEarningsPage::ClaimBtnClick)
        .method("Claim_DoubleClick", &OfflineEarningsPage::Claim_DoubleClick);
}

void OfflineEarningsPage::onCreate() {
    Instance = this;
    gameObject().setActive(false);
}

// Pays for whole hours only: 0.9 gives 0, 3.7 is cut to 3 and gives 600, and 5 or more gives 1000.
int OfflineEarningsPage::EarningsFor(double hours) {
    if (!(hours > 0.0)) return 0;  // a clock put back (or no number at all) earns nothing
    const double whole = std::trunc(hours);
    // The limit is 1000 / 200 = 5 hours. Comparing as double before the cast below keeps a huge
    // span from overflowing int.
    if (whole >= static_cast<double>(kMaxCoins / kCoinsPerHour)) return kMaxCoins;
    return kCoinsPerHour * static_cast<int>(whole);
}

void OfflineEarningsPage::Open(double Hours) {
    platform::log::info("Hours=" + std::to_string(Hours));
    // Starts a new claim; both buttons refuse to pay while the flag is set.
    claimed_ = false;
    cancelInvoke("Close");
    gameObject().setActive(true);
    engine::setActive(CoinsBlastEffect, false);
    // Fixes the amount at opening, so the text shown and the sum paid by the plain button come
    // from the same number.
    offlineEarningcount = EarningsFor(Hours);
    if (CoinsTxt) CoinsTxt->text = std::to_string(offlineEarningcount);
    page_tweens::slideIn(PopUp, kFromLeft);
    page_tweens::popIn(ClaimDouble, 0.4f, 0.5f);
    page_tweens::popIn(Claim, 0.6f, 0.5f);
    // The absence clock starts again as soon as the page shows.
    if (DateController::Instance) DateController::Instance->SetOfflineEarningLastTime();
}

void OfflineEarningsPage::ClaimBtnClick() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    claim(*this, offlineEarningcount, CoinsBlastEffect, claimed_);
}

void OfflineEarningsPage::Claim_DoubleClick() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    if (claimed_) return;
    requestRewardVideo(*this, [](OfflineEarningsPage& page, bool rewarded) {
        if (page.claimed_) return;
        // Doubling comes after the cap, so a full 1000 becomes 2000. A video closed early leaves
        // the amount as it was, and the claim below pays it.
        if (rewarded) page.offlineEarningcount = 2 * page.offlineEarningcount;
        claim(page, page.offlineEarningcount, page.CoinsBlastEffect, page.claimed_);
    });
}

void OfflineEarningsPage::Close() { closePage(*this); }
