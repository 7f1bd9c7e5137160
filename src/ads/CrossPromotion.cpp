// The cross-promotion pages: the menu ad, the exit pop-up and the more-games tile.

#include "ads/AdManager.h"
#include "ads/HouseAdOverlay.h"
#include "ads/ExitPopUp.h"
#include "ads/MenuAdPage.h"
#include "ads/OtherGameController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "platform/app/AppInfo.h"
#include "platform/log/Log.h"
#include "platform/url/UrlOpener.h"

MenuAdPage* MenuAdPage::instance = nullptr;
ExitPopUp* ExitPopUp::instance = nullptr;

namespace {

constexpr int kSpring = 22;

}  // namespace

// Menu ad.

void MenuAdPage::describe(engine::SchemaBuilder<MenuAdPage>& s) {
    s.field("MenuAdImg", &MenuAdPage::MenuAdImg)
        .field("CloseBtn", &MenuAdPage::CloseBtn)
        .method("Open", &MenuAdPage::Open)
        .method("showMenuAd", &MenuAdPage::showMenuAd)
        .method("Close", &MenuAdPage::Close)
        .method("MenuAdClick", &MenuAdPage::MenuAdClick)
        .method("SetMenuAdTexture", &MenuAdPage::SetMenuAdTexture);
}


// Shows nothing itself: showMenuAd is called by name after the delay, so the string must match the
// name registered in describe. Without an AdManager the delay is one second.
void MenuAdPage::Open() { invoke("showMenuAd", AdManager::instance ? AdManager::instance->menuAdDelay : 1.0f); }

// Activates the page first, then starts two independent tweens on it: the picture fades from its
// present alpha to full in one second, and the close control pops in later. Either part is skipped
// when its reference is not set.
void MenuAdPage::showMenuAd() {
    gameObject().setActive(true);
    if (engine::ui::RawImage* image = MenuAdImg.get()) {
        // The tween outlives this call, so it holds a Ref that is tested at every step and not the
        // plain pointer.
        engine::Ref<engine::ui::RawImage> target(image);
        engine::TweenOptions fade;
        fade.time = 1.0f;
        engine::tween::value(gameObject(), image->color.a, 1.0f, fade,
                             [target](float alpha) {
                                 if (target) target->color.a = alpha;
                             });
    }
    if (engine::GameObject* close = CloseBtn.get()) {
        // The close control comes late, so the ad is seen first.
        close->transform().setLocalScale({1.0f, 1.0f, 1.0f});
        // The pop-in ends at the scale of one set just above. With a delay of 2.5 s and 0.4 s of
        // growth, the control reaches its end about 2.9 s after the page appears.
        engine::TweenOptions popIn;
        popIn.time = 0.4f;
        popIn.delay = 2.5f;
        popIn.ease = kSpring;
        engine::tween::scaleFrom(*close, {0.0f, 0.0f, 1.0f}, popIn);
    }
}

// The link is opened before the page closes. Going through Close means that a tap also sets off
// the manager's check for reopen pop-ups.
void MenuAdPage::MenuAdClick() {
    const std::string link = AdManager::instance ? AdManager::instance->MenuAdLinkTo : std::string();
    platform::log::info("MenuAdLink=" + link);
    platform::urlOpener().open(link);
    Close();
}

// The page is already hidden when the manager runs its check for reopen pop-ups.
void MenuAdPage::Close() {
    gameObject().setActive(false);
    if (AdManager::instance) AdManager::instance->CheckNDisplayReopenPopups();
}

// Swaps the texture only. It neither shows the page nor changes its alpha, so it can run before
// showMenuAd.
void MenuAdPage::SetMenuAdTexture() {
    if (MenuAdImg && AdManager::instance) MenuAdImg->texture = AdManager::instance->MenuAdTexture;
}

// Exit pop-up.

void ExitPopUp::describe(engine::SchemaBuilder<ExitPopUp>& s) {
    s.field("PopUp_WithAd", &ExitPopUp::PopUp_WithAd)
        .field("PopUp_NoAd", &ExitPopUp::PopUp_NoAd)
        .field("ExitAdImg", &ExitPopUp::ExitAdImg)
        .method("NoClick", &ExitPopUp::NoClick)
        .method("YesClick", &ExitPopUp::YesClick)
        .method("SetExitAdTexture", &ExitPopUp::SetExitAdTexture)
        .method("ExitAdClick", &ExitPopUp::ExitAdClick);
}

// Both variants start hidden, in step with isNativeExtiOpened, which starts as false.
void ExitPopUp::hideOnCreate() {
    engine::setActive(PopUp_WithAd, false);
    engine::setActive(PopUp_NoAd, false);
}

// The back key works as a toggle on isNativeExtiOpened. Both variants are hidden before one is
// chosen, so the two are not left on screen together when the image arrives between two openings.
void ExitPopUp::onUpdate() {
    if (!engine::Engine::current().input().keyDown(engine::Key::Back)) return;
    const bool wasOpen = isNativeExtiOpened;
    engine::setActive(PopUp_WithAd, false);
    engine::setActive(PopUp_NoAd, false);
    if (wasOpen) {
        isNativeExtiOpened = false;
        return;
    }
    // The variant is chosen at each opening: an image that arrives later shows from then on.
    const bool withImage = AdManager::instance && AdManager::instance->ExitAdTexture;
    const engine::Ref<engine::GameObject>& shown = withImage ? PopUp_WithAd : PopUp_NoAd;
    if (engine::GameObject* popUp = shown.get()) {
        popUp->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        popUp->setActive(true);
    }
    isNativeExtiOpened = true;
}

// The flag is cleared along with the variants; otherwise the next back key press would count as a
// closing one and open nothing.
void ExitPopUp::NoClick() {
    engine::setActive(PopUp_WithAd, false);
    engine::setActive(PopUp_NoAd, false);
    isNativeExtiOpened = false;
}

void ExitPopUp::YesClick() { platform::requestQuit(); }

// Unlike the menu ad, which takes its texture as it is, the picture goes through showPicture and
// is cropped to the shape of its frame.
void ExitPopUp::SetExitAdTexture() {
    // With ads off the pop-up keeps the picture it has in the scene.
    if (AdManager::instance && AdManager::instance->IsAdsOn == 1 && ExitAdImg)
        HouseAdOverlay::showPicture(*ExitAdImg, AdManager::instance->ExitAdTexture);
}

// The pop-up stays open after the tap, whereas MenuAdClick closes its page. Without a link the tap
// does nothing.
void ExitPopUp::ExitAdClick() {
    if (!AdManager::instance || AdManager::instance->ExitAdLinkTo.empty()) return;
    const std::string& link = AdManager::instance->ExitAdLinkTo;
    platform::log::info("ExitadLink=" + link);
    platform::urlOpener().open(link);
}

// More-games tile.

void OtherGameController::describe(engine::SchemaBuilder<OtherGameController>& s) {
    s.field("OtherGameImage", &OtherGameController::OtherGameImage)
        .field("OtherGameIndex", &OtherGameController::OtherGameIndex)
        .method("Close", &OtherGameController::Close)
        .method("MGBtnClick", &OtherGameController::MGBtnClick);
}

// Moves on by one from the stored index at each showing. Nothing stored gives -1 + 1 = 0, the
// first game; with three games a stored 2 gives 3, which is past the end and wraps to 0.
void OtherGameController::onEnable() {
    AdManager* manager = AdManager::instance;
    const size_t games = manager ? manager->MgImgList.size() : 0;
    platform::log::error("------- OtherGameController MgImgList count=" + std::to_string(games));
    if (manager && !manager->MgImgLinkList.empty() && games > 0) {
        int i = engine::prefs::getInt("LastShownMGIndex", -1) + 1;
        // A shorter list than last time (the document changed) starts again at the top.
        if (i < 0 || static_cast<size_t>(i) >= games) i = 0;
        // Saved before the picture is tested, so a game whose picture is still missing uses up its
        // turn: the tile hides now and the next showing tries the game after it.
        engine::prefs::setInt("LastShownMGIndex", i);
        OtherGameIndex = i;
        if (const auto& picture = manager->MgImgList[static_cast<size_t>(i)]) {
            if (OtherGameImage) {
                OtherGameImage->texture = picture;
                // Pictures may differ in size, so the rectangle is set again to cover the whole of
                // the new one.
                OtherGameImage->spriteRect = {0.0f, 0.0f, static_cast<float>(picture->width()),
                                              static_cast<float>(picture->height())};
            }
            // Scaled to zero at once, so the tile is not seen at full size during the 0.3 s before
            // it starts to grow.
            transform().setLocalScale({0.0f, 0.0f, 0.0f});
            engine::TweenOptions grow;
            grow.time = 1.0f;
            grow.delay = 0.3f;
            grow.isLocal = true;
            grow.ease = kSpring;
            engine::tween::scaleTo(gameObject(), {1.0f, 1.0f, 1.0f}, grow);
            return;
        }
    }
    // Nothing to show (yet): the tile stays away for this showing.
    gameObject().setActive(false);
}

// The index is tested against the link list, which can be shorter than the picture list that
// onEnable chose from. The negative test comes before the cast, which would turn -1 into a huge
// number. The tile closes whether or not a link was found.
void OtherGameController::MGBtnClick() {
    AdManager* manager = AdManager::instance;
    if (!manager || OtherGameIndex < 0 || static_cast<size_t>(OtherGameIndex) >= manager->MgLinkToList.size()) {
        platform::log::error("MGBtnClick: no store link for promoted game " + std::to_string(OtherGameIndex));
        Close();
        return;
    }
    const std::string& link = manager->MgLinkToList[static_cast<size_t>(OtherGameIndex)];
    platform::log::info("MGBtnClick url=" + link);
    platform::urlOpener().open(link);
    Close();
}

// Hiding the object means that the next time it is shown onEnable runs again and picks the
// following game.
void OtherGameController::Close() { gameObject().setActive(false); }
