#include "boot/StaticVariables.h"

#include <algorithm>
#include <limits>

#include "engine/core/Prefs.h"

namespace prefs = engine::prefs;

int StaticVariables::StoreCoins() { return prefs::getInt("STORECOINS", 0); }
void StaticVariables::StoreCoins(int coins) { prefs::setInt("STORECOINS", coins); }
int StaticVariables::AddStoreCoins(int coins) { return prefs::store().addInt("STORECOINS", coins, 0); }
int StaticVariables::_iSelectedLevel() { return prefs::getInt("SelectedLevel", 1); }
void StaticVariables::_iSelectedLevel(int level) { prefs::setInt("SelectedLevel", level); }
int StaticVariables::_iUnlockedLevel() { return prefs::getInt("UnlockedLevel", 1); }
void StaticVariables::_iUnlockedLevel(int level) { prefs::setInt("UnlockedLevel", level); }
int StaticVariables::VibrationOnOff() { return prefs::getInt("Vibration", 1); }
void StaticVariables::VibrationOnOff(int on) { prefs::setInt("Vibration", on); }

bool StaticVariables::CHECK_AND_DEDUCTCOINS(int coins) {
    // In 64 bits: a very negative balance less a price must not wrap round to a large one.
    const long long left = static_cast<long long>(StoreCoins()) - coins;
    if (left < 0) return false;
    StoreCoins(static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max())));
    return true;
}

void StaticVariables::AdvanceLevel() {
    if (_iUnlockedLevel() < TotalLevels) _iUnlockedLevel(_iUnlockedLevel() + 1);
    _iSelectedLevel(_iUnlockedLevel());
}
