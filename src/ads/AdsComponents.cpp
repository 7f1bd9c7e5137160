#include "ads/AdManager.h"
#include "ads/AdsModule.h"
#include "engine/core/SchemaBuilder.h"

void registerAdsComponents() { engine::registerComponent<AdManager>("AdManager"); }
