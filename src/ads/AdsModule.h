#pragma once

// Makes the advertising components known to scene files.
void registerAdsComponents();
