/*
 * Forwards requests for pop-ups, the toast, the social buttons, the share sheet and the menu's
 * state to whichever page exists at that moment. Instance pointers are looked up on each call and
 * never kept, so the directory holds no stale page after a scene change.
 */
#include "screens/PageDirectory.h"

#include "ads/Seams.h"
#include "engine/core/GameObject.h"
#include "rewards/GiftPages.h"
#include "screens/MenuPageHandler.h"
#include "screens/ToastHandler.h"
#include "social/RatePage.h"
#include "social/SocialBtnsController.h"

namespace {

// True means the page existed and its Open was called; a null page gives false, which lets the
// caller tell that nothing opened.
template <class Page>
bool open(Page* page) {
    if (!page) return false;
    page->Open();
    return true;
}

class PageDirectory final : public FrameworkPages {
public:
    bool OpenPopUp(PopUpPage page) override {
        switch (page) {
            case PopUpPage::RatePage: return open(RatePage::instance);
            case PopUpPage::SharePage: return open(SharePage::instance);
            case PopUpPage::GiftBoxPopUp: return open(GiftBoxPopUp::instance);
            case PopUpPage::WatchToUnlockPopUp: return open(WatchToUnlockPopUp::instance);
        }
        return false;
    }
    void ShowToast(const std::string& message) override {
        // Without a toast handler the message is dropped and the caller is not told.
        if (ToastHandler::Instance) ToastHandler::Instance->ShowToast(message);
    }
    void ShowSocialBtns() override {
        if (SocialBtnsController::instance) SocialBtnsController::instance->Open();
    }
    void HideSocialBtns() override {
        if (SocialBtnsController::instance) SocialBtnsController::instance->Close();
    }
    bool ShareGameLink() override {
        if (!ShareSheetHandler::Instance) return false;
        ShareSheetHandler::Instance->ShareSheetLink();
        return true;
    }
    bool MenuShowing() const override {
        const MenuPageHandler* menu = MenuPageHandler::_Instance;
        // Checks the whole hierarchy, so a menu under an inactive parent counts as not showing.
        return menu && menu->MenuObj && menu->MenuObj->activeInHierarchy();
    }
};

}  // namespace

void providePageDirectory() {
    // Static, so the object outlives this function; a second call provides the same one.
    static PageDirectory directory;
    engine::Seam<FrameworkPages>::provide(directory);
}
