#include "boot/StaticVariables.h"

#include "engine/core/Prefs.h"

namespace prefs = engine::prefs;

int StaticVariables::StoreCoins() { return prefs::getInt("STORECOINS", 0); }
void StaticVariables::StoreCoins(int coins) { prefs::setInt("STORECOINS", coins); }
int StaticVariables::_iSelectedLevel() { return prefs::getInt("SelectedLevel", 1); }
void StaticVariables::_iSelectedLevel(int level) { prefs::setInt("SelectedLevel", level); }
int StaticVariables::_iUnlockedLevel() { return prefs::getInt("UnlockedLevel", 1); }
void StaticVariables::_iUnlockedLevel(int level) { prefs::setInt("UnlockedLevel", level); }
int StaticVariables::VibrationOnOff() { return prefs::getInt("Vibration", 1); }
void StaticVariables::VibrationOnOff(int on) { prefs::setInt("Vibration", on); }

bool StaticVariables::CHECK_AND_DEDUCTCOINS(int coins) {
    const int balance = StoreCoins();
    if (balance - coins < 0) return false;
    StoreCoins(balance - coins);
    return true;
}

void StaticVariables::AdvanceLevel() {
    if (_iUnlockedLevel() < TotalLevels) _iUnlockedLevel(_iUnlockedLevel() + 1);
    _iSelectedLevel(_iUnlockedLevel());
}
