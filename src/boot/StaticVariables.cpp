#include "boot/StaticVariables.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Prefs.h"
#include "platform/log/Log.h"

namespace prefs = engine::prefs;

namespace {

int levelsAvailable = StaticVariables::TotalLevels;

// A store left by an older build, or edited by hand, may name a level this build lacks.
int existingLevel(const char* key) {
    const int stored = prefs::getInt(key, 1);
    if (stored <= levelsAvailable) return stored;
    platform::log::info(std::string(key) + " " + std::to_string(stored) + " is beyond the last level, " +
                        std::to_string(levelsAvailable) + ": going back to level " + std::to_string(levelsAvailable));
    // Written back, so the next read passes the check above: with 30 levels, a stored 40 becomes
    // 30 for good.
    prefs::setInt(key, levelsAvailable);
    return levelsAvailable;
}

}  // namespace

int StaticVariables::StoreCoins() { return prefs::getInt("STORECOINS", 0); }
void StaticVariables::StoreCoins(int coins) { prefs::setInt("STORECOINS", coins); }
int StaticVariables::AddStoreCoins(int coins) { return prefs::store().addInt("STORECOINS", coins, 0); }
int StaticVariables::_iSelectedLevel() { return existingLevel("SelectedLevel"); }
void StaticVariables::_iSelectedLevel(int level) { prefs::setInt("SelectedLevel", level); }
int StaticVariables::_iUnlockedLevel() { return existingLevel("UnlockedLevel"); }
void StaticVariables::_iUnlockedLevel(int level) { prefs::setInt("UnlockedLevel", level); }
int StaticVariables::VibrationOnOff() { return prefs::getInt("Vibration", 1); }
void StaticVariables::VibrationOnOff(int on) { prefs::setInt("Vibration", on); }

bool StaticVariables::CHECK_AND_DEDUCTCOINS(int coins) {
    // In 64 bits: a very negative balance less a price must not wrap round to a large one.
    const long long left = static_cast<long long>(StoreCoins()) - coins;
    // With 100 coins a price of 30 leaves 70; a price of 130 gives -30, so nothing is stored.
    if (left < 0) return false;
    // A negative price adds coins, which is why the upper end is capped as well.
    StoreCoins(static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max())));
    return true;
}

void StaticVariables::UnlockAfter(int level) {
    const int next = std::min(level + 1, TotalLevels);
    if (next > _iUnlockedLevel()) _iUnlockedLevel(next);
}

void StaticVariables::AdvanceLevel() {
    // From the level just played: moving on from a replayed old level leads back to the highest
    // level reached, and never past the one after the played level.
    UnlockAfter(_iSelectedLevel());
    _iSelectedLevel(_iUnlockedLevel());
}

void StaticVariables::LevelsAvailable(int count) { levelsAvailable = count < 1 ? TotalLevels : count; }
int StaticVariables::LevelsAvailable() { return levelsAvailable; }

int StaticVariables::BestStars(int level) { return prefs::getInt("BestStars" + std::to_string(level), 0); }
void StaticVariables::BestStars(int level, int stars) { prefs::setInt("BestStars" + std::to_string(level), stars); }
