#pragma once

// The player's progress: every read goes to the store and every write is stored at once.
class StaticVariables {
public:
    static constexpr int TotalLevels = 30;

    static int StoreCoins();
    static void StoreCoins(int coins);
    // Adds to the balance in one store step, held at the largest 32-bit value; the new balance.
    static int AddStoreCoins(int coins);
    static int _iSelectedLevel();
    static void _iSelectedLevel(int level);
    static int _iUnlockedLevel();
    static void _iUnlockedLevel(int level);
    static int VibrationOnOff();
    static void VibrationOnOff(int on);

    // Pays `coins` from the balance when the balance covers it.
    static bool CHECK_AND_DEDUCTCOINS(int coins);

    // Moves on by one level, at most to the last: both the Next button and a watched skip.
    static void AdvanceLevel();
};
