/*
 * Holds the one process-wide MediationSdk and turns ad errors and placements into log text.
 */
#include "platform/mediation/MediationSdk.h"

#include "platform/mediation/HouseAdNetwork.h"

namespace platform::mediation {
namespace {

std::unique_ptr<MediationSdk>& current() {
    static std::unique_ptr<MediationSdk> sdk;
    return sdk;
}

}  // namespace

std::string describe(const AdError& error) {
    return "code=" + std::to_string(error.code) + " description=" + error.description;
}

std::string describe(const Placement& placement) {
    return "placement=" + placement.name + " reward=" + placement.rewardName + " amount=" +
           std::to_string(placement.rewardAmount);
}

MediationSdk& sdk() {
    // Built on first use, so a program that calls setSdk() before sdk() never constructs the
    // default.
    if (!current()) current() = std::make_unique<HouseAdNetwork>();
    return *current();
}

// Handlers subscribed on the old SDK stay with the returned object; the new one starts with its
// own events.
std::unique_ptr<MediationSdk> setSdk(std::unique_ptr<MediationSdk> next) {
    std::unique_ptr<MediationSdk> previous = std::move(current());
    current() = std::move(next);
    return previous;
}

}  // namespace platform::mediation
