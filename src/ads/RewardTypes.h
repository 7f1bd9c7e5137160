#pragma once

#include <functional>

// The result handler of a rewarded video: true when it was watched to its reward, false when it
// closed without.
using RewardVideoCallback = std::function<void(bool rewarded)>;

// The kind of a reward.
enum class RewardType { WelcomeGift, Coins, DoubleCoins, Resume, WatchVideoAgain, Gift };

// Why coins are given (the thank-you text of the coins pop-up).
enum class RewardDescType { WelcomeGift, WatchVideo, Sharing, Rating, Notification, Gift, Other };
