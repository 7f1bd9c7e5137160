/*
 * Binds seven component classes to the names under which scene files refer to them, so each string
 * has to stay identical to the type name written in those files.
 */
#include "engine/core/SchemaBuilder.h"
#include "social/RatePage.h"
#include "social/SocialBtnsController.h"
#include "social/SocialModule.h"

void registerSocialComponents() {
    engine::registerComponent<RatePage>("RatePage");
    engine::registerComponent<SharePage>("SharePage");
    engine::registerComponent<RateBtnHandler>("RateBtnHandler");
    engine::registerComponent<SocialBtnsController>("SocialBtnsController");
    engine::registerComponent<ShareSheetHandler>("ShareSheetHandler");
    engine::registerComponent<ShowAchHandler>("ShowAchHandler");
    engine::registerComponent<ShowLBHandler>("ShowLBHandler");
}
