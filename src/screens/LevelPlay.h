#pragma once

#include <vector>

#include "engine/core/Seam.h"

// What the pages ask of the level being played, which sits above them: level play provides this
// at start-up (engine::Seam<LevelPlay>).
class LevelPlay {
public:
    virtual ~LevelPlay() = default;
    // Sets the chosen level up; false when no level is loaded.
    virtual bool InitLevelData() = 0;
    // The coins each level gives, by level number from 1; null when no level is loaded.
    virtual const std::vector<int>* LvlRewards() const = 0;
    // How full the characters ended, in per cent.
    virtual int Percentage() const = 0;
};
