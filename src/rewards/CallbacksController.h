#pragma once

#include "ads/AdManager.h"
#include "engine/core/Component.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

// The one way the framework's rewards reach the coin balance, and the last receiver of a
// rewarded video's result when its page left no handler.
class CallbacksController : public engine::Component {
public:
    static CallbacksController* instance;

    // Adds to the balance, stopping at the largest balance the store can hold; a negative award
    // is refused. The kinds describe the reward and do not change what is credited.
    void AddCoins(int coins, RewardDescType rewardDescType, RewardType rewardType);
    void AddCoins(int coins);
    void VideoRewardCallback(bool isRewarded);

    // Credits through the registered controller; with none there is nobody to pay, which is
    // logged.
    static void Pay(int coins);

    // balance + coins, held at the largest 32-bit value.
    static int SaturatingAdd(int balance, int coins);

    ~CallbacksController() override;
    static void describe(engine::SchemaBuilder<CallbacksController>& s);
    void onCreate() override;
};

// Puts the controller behind the manager's coin credits (engine::Seam<RewardCredit>).
void provideRewardCredit();
