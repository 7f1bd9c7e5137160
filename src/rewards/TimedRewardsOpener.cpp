/*
 * Opens the timed reward pages when they fall due. onStart offers an unclaimed welcome gift and
 * starts a repeating check, OpenDuePages, which acts only when the menu has just become free of
 * pop-ups. Offline earnings are looked at first and once per run; the daily gift is looked at on
 * the same tick only if that page did not open.
 */
#include "rewards/TimedRewardsOpener.h"

#include <algorithm>

#include "ads/Seams.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SchemaBuilder.h"
#include "rewards/CoinsAddedPopUp.h"
#include "rewards/DailyGiftPage.h"
#include "rewards/DateController.h"
#include "rewards/GiftPages.h"
#include "social/RatePage.h"

namespace {

template <class Page>
bool showing(Page* page) {
    return page && page->gameObject().activeInHierarchy();
}

bool menuShowing() {
    const FrameworkPages* pages = engine::Seam<FrameworkPages>::get();
    return pages && pages->MenuShowing();
}

}  // namespace

void TimedRewardsOpener::describe(engine::SchemaBuilder<TimedRewardsOpener>& s) {
    s.field("CheckInterval", &TimedRewardsOpener::CheckInterval)
        .field("OfflineMinimumHours", &TimedRewardsOpener::OfflineMinimumHours)
        .field("OfflineMaximumHours", &TimedRewardsOpener::OfflineMaximumHours)
        .field("DailyGiftHours", &TimedRewardsOpener::DailyGiftHours)
        .method("OpenDuePages", &TimedRewardsOpener::OpenDuePages);
}

bool TimedRewardsOpener::RewardPageShowing() {
    return showing(WelcomeGiftPage::instance) || showing(DailyGiftPage::Instance) ||
           showing(OfflineEarningsPage::Instance) || showing(CoinsAddedPopUp::instance) ||
           showing(GiftBoxPopUp::instance) || showing(WatchToUnlockPopUp::instance) || showing(RatePage::instance) ||
           showing(SharePage::instance);
}

void TimedRewardsOpener::onStart() {
    if (WelcomeGiftPage::instance && engine::prefs::getInt(WelcomeGiftPage::kClaimedKey, 0) != 1)
        WelcomeGiftPage::instance->Open();
    invoke("OpenDuePages", CheckInterval);
}

void TimedRewardsOpener::OpenDuePages() {
    // Booked first, so that none of the early returns below ends the repetition.
    invoke("OpenDuePages", CheckInterval);
    const bool ready = menuShowing() && !RewardPageShowing() && DateController::Instance;
    // Measure when the menu comes up free of pop-ups, not on every tick while it stays so.
    const bool justReady = ready && !wasReady_;
    wasReady_ = ready;
    if (!justReady) return;
    DateController& clock = *DateController::Instance;

    if (!offlineCheckedThisRun_ && OfflineEarningsPage::Instance) {
        // Set even when too little time has passed, so time spent playing is not later counted as
        // an absence.
        offlineCheckedThisRun_ = true;
        // A clock put back gives a negative span, which is treated as zero hours.
        const double hours = std::max(0.0, totalHours(clock.GetTimeSpanDifference_OfflineEarnings()));
        if (hours >= OfflineMinimumHours) {
            OfflineEarningsPage::Instance->Open(std::min(hours, OfflineMaximumHours));
            // The page may open and close between two ticks. Clearing the flag makes the next free
            // menu count as new, so the daily gift still gets its turn.
            wasReady_ = false;
            return;
        }
    }
    if (DailyGiftPage::Instance) {
        const double hours = totalHours(clock.GetTimeSpanDifference_DailyGift());
        if (hours >= DailyGiftHours) {
            DailyGiftPage::Instance->Open();
            wasReady_ = false;
        }
    }
}
