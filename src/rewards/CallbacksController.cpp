/*
 * Credits coin rewards to the stored balance through whichever controller registered itself last.
 * Static Pay() and the ControllerCredit adapter both look up the shared instance, which onCreate()
 * sets and the destructor clears, and end in the one-argument AddCoins(). provideRewardCredit()
 * has to run before the seam can offer that adapter.
 */
#include "rewards/CallbacksController.h"

#include <cstdint>
#include <limits>

#include "ads/Seams.h"
#include "boot/StaticVariables.h"
#include "engine/core/SchemaBuilder.h"
#include "platform/log/Log.h"

CallbacksController* CallbacksController::instance = nullptr;

CallbacksController::~CallbacksController() {
    // A newer controller may have registered since; destroying the older one must not unregister
    // it.
    if (instance == this) instance = nullptr;
}

void CallbacksController::describe(engine::SchemaBuilder<CallbacksController>& s) {
    // AddCoins is overloaded, so the cast picks the one-argument form to register.
    s.method("AddCoins", static_cast<void (CallbacksController::*)(int)>(&CallbacksController::AddCoins))
        .method("VideoRewardCallback", &CallbacksController::VideoRewardCallback);
}

void CallbacksController::onCreate() { instance = this; }

int CallbacksController::SaturatingAdd(int balance, int coins) {
    // Summed in 64 bits because an int sum could overflow before the test: 2147483600 + 100 gives
    // 2147483700, which is then held at 2147483647.
    const int64_t sum = static_cast<int64_t>(balance) + coins;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(sum);
}

void CallbacksController::Pay(int coins) {
    if (instance) instance->AddCoins(coins);
    else platform::log::error("no reward receiver: " + std::to_string(coins) + " coins not credited");
}

void CallbacksController::AddCoins(int coins, RewardDescType, RewardType) { AddCoins(coins); }

void CallbacksController::AddCoins(int coins) {
    // Zero is let through and stores the balance unchanged.
    if (coins < 0) {
        platform::log::error("refusing a negative coin award of " + std::to_string(coins));
        return;
    }
    StaticVariables::StoreCoins(SaturatingAdd(StaticVariables::StoreCoins(), coins));
}

void CallbacksController::VideoRewardCallback(bool isRewarded) {
    if (!isRewarded || !AdManager::instance) return;
    switch (AdManager::instance->VideoRewardType) {
        case RewardType::Resume: platform::log::info("----- Resume Game play"); break;
        case RewardType::DoubleCoins: platform::log::info("----- Give Double coins as reward"); break;
        case RewardType::Coins: platform::log::info("------ Give coins as reward"); break;
        default: break;
    }
}

namespace {

// The manager's coin credits and video results land on the scene's controller.
class ControllerCredit final : public RewardCredit {
public:
    void AddCoins(int coins, RewardDescType why, RewardType type) override {
        if (CallbacksController::instance) CallbacksController::instance->AddCoins(coins, why, type);
        else CallbacksController::Pay(coins);
    }
    bool VideoRewardCallback(bool isRewarded) override {
        // The return value says whether a controller received the result, not whether the video
        // was rewarded.
        if (!CallbacksController::instance) return false;
        CallbacksController::instance->VideoRewardCallback(isRewarded);
        return true;
    }
};

}  // namespace

void provideRewardCredit() {
    // Static, so the object outlives this call and repeated calls provide the same one.
    static ControllerCredit credit;
    engine::Seam<RewardCredit>::provide(credit);
}
