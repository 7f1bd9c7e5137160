/*
 * Registers the ten reward components with the engine under the names scene files use, then calls
 * provideRewardCredit. It has to run before a scene that names one of them is loaded.
 */
#include "engine/core/SchemaBuilder.h"
#include "rewards/CallbacksController.h"
#include "rewards/CoinsAddedPopUp.h"
#include "rewards/DailyGiftPage.h"
#include "rewards/DateController.h"
#include "rewards/GiftPages.h"
#include "rewards/NotificationHandler.h"
#include "rewards/RewardsModule.h"
#include "rewards/TimedRewardsOpener.h"

void registerRewardsComponents() {
    // Each text equals its class name. Scene files refer to the text, so changing it cuts off
    // scenes that use the old one.
    engine::registerComponent<CallbacksController>("CallbacksController");
    engine::registerComponent<CoinsAddedPopUp>("CoinsAddedPopUp");
    engine::registerComponent<DateController>("DateController");
    engine::registerComponent<DailyGiftPage>("DailyGiftPage");
    engine::registerComponent<OfflineEarningsPage>("OfflineEarningsPage");
    engine::registerComponent<WelcomeGiftPage>("WelcomeGiftPage");
    engine::registerComponent<GiftBoxPopUp>("GiftBoxPopUp");
    engine::registerComponent<WatchToUnlockPopUp>("WatchToUnlockPopUp");
    engine::registerComponent<NotificationHandler>("NotificationHandler");
    engine::registerComponent<TimedRewardsOpener>("TimedRewardsOpener");
    provideRewardCredit();
}
