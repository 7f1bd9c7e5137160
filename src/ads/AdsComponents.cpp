/*
 * Registers each advertising component under a string equal to its class name; scene files refer
 * to components by these strings, so registration must come before loading such a scene, and a
 * changed string breaks existing scenes.
 */
#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/AdsModule.h"
#include "ads/ExitPopUp.h"
#include "ads/HouseAdOverlay.h"
#include "ads/MenuAdPage.h"
#include "ads/OtherGameController.h"
#include "ads/config/XMLReader.h"
#include "engine/core/SchemaBuilder.h"

void registerAdsComponents() {
    engine::registerComponent<AdManager>("AdManager");
    engine::registerComponent<XMLReader>("XMLReader");
    engine::registerComponent<AdController>("AdController");
    engine::registerComponent<HouseAdOverlay>("HouseAdOverlay");
    engine::registerComponent<MenuAdPage>("MenuAdPage");
    engine::registerComponent<ExitPopUp>("ExitPopUp");
    engine::registerComponent<OtherGameController>("OtherGameController");
}
