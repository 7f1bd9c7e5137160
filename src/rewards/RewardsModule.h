#pragma once

// Makes the reward components known to scene files.
void registerRewardsComponents();
