#pragma once

// Makes the screen-effect components known to scene files.
void registerEffectComponents();
