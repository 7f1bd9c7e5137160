/*
 * Builds a share plugin whose action looks up the live share sheet handler at call time and raises
 * a plugin error when none exists.
 */
#include "session/DesktopSharePlugin.h"

#include "ads/AdManager.h"
#include "social/SocialBtnsController.h"

namespace app {

std::unique_ptr<platform::SharePlugin> makeDesktopSharePlugin() {
    return std::make_unique<platform::ShareSheetPlugin>(AdManager::kSharePluginClass, [] {
        if (!ShareSheetHandler::Instance) throw platform::PluginError("nothing to share with: no share sheet handler");
        ShareSheetHandler::Instance->ShareSheetLink();
    });
}

}  // namespace app
