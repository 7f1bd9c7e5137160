#include "engine/core/SchemaBuilder.h"
#include "screens/MenuPageHandler.h"
#include "screens/ScreensModule.h"

void registerScreenComponents() { engine::registerComponent<MenuPageHandler>("MenuPageHandler"); }
