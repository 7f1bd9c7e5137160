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

    // Moves on from the level just played (the selected one), at most to the last: both the
    // Next button and a watched skip. The unlocked level rises to the one after the played level
    // if it is not past it already, and that unlocked level is selected.
    static void AdvanceLevel();
    // Keeps a win: the level after `level` is unlocked (at most the last), never lowering it.
    static void UnlockAfter(int level);

    // How many levels the game holds (the game scene sets it); a stored selected or unlocked level
    // beyond them reads as the last one. TotalLevels until told.
    static void LevelsAvailable(int count);
    static int LevelsAvailable();
    // The most stars a level has given, 0 before it is won.
    static int BestStars(int level);
    static void BestStars(int level, int stars);
};
