#include "ads/AdManager.h"
#include "ads/AdsModule.h"
#include "ads/config/XMLReader.h"
#include "engine/core/SchemaBuilder.h"

void registerAdsComponents() {
    engine::registerComponent<AdManager>("AdManager");
    engine::registerComponent<XMLReader>("XMLReader");
}
