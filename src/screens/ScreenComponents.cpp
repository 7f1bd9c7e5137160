/*
 * Registers the page components by name, then the sample flow's components, and finally puts the
 * page directory in place. It should run before loading a scene that names one of these
 * components.
 */
#include "engine/core/SchemaBuilder.h"
#include "screens/EndOfRoadHandler.h"
#include "screens/LevelCompleteHandler.h"
#include "screens/LevelFailHandler.h"
#include "screens/LevelMapHandler.h"
#include "screens/MenuPageHandler.h"
#include "screens/PageDirectory.h"
#include "screens/PreLFPage.h"
#include "screens/ScreensModule.h"
#include "screens/SettingsPageHandler.h"
#include "screens/ToastHandler.h"
#include "screens/VibrationSwitchView.h"
#include "screens/popin/PopInAnimations.h"
#include "screens/sample/SamplePages.h"

void registerScreenComponents() {
    // Each string is the name scene files use for the component. A class can be renamed freely
    // while its string stays, but changing the string cuts off the scenes that use it.
    engine::registerComponent<MenuPageHandler>("MenuPageHandler");
    engine::registerComponent<LevelCompleteHandler>("LevelCompleteHandler");
    engine::registerComponent<LevelFailHandler>("LevelFailHandler");
    engine::registerComponent<EndOfRoadHandler>("EndOfRoadHandler");
    engine::registerComponent<LevelMapHandler>("LevelMapHandler");
    engine::registerComponent<LevelMapOpener>("LevelMapOpener");
    engine::registerComponent<PreLFPage>("PreLFPage");
    engine::registerComponent<SettingsPageHandler>("SettingsPageHandler");
    engine::registerComponent<ToastHandler>("ToastHandler");
    engine::registerComponent<VibrationSwitchView>("VibrationSwitchView");
    engine::registerComponent<ScaleTweenAnim>("ScaleTweenAnim");
    engine::registerComponent<MoveTweenAnim>("MoveTweenAnim");
    engine::registerComponent<LoopScaleTweenAnim>("LoopScaleTweenAnim");
    registerSampleComponents();
    // This registers no component; it makes the pages reachable through the FrameworkPages seam,
    // whose users need it before their first request.
    providePageDirectory();
}
