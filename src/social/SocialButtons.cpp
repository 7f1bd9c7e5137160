/*
 * Runs the follow panel, the share sheet action and the achievement and leaderboard buttons. The
 * panel keeps a rotation position and one followed mark per platform in the prefs, shows at most
 * one button, and moves the position on as it shows it. A click hands the coin reward to AdManager
 * and then picks a button again. ShareSheetHandler builds the message, passes it to the platform's
 * share sheet and reports some outcomes as toasts. AdManager may be absent, in which case its part
 * of each action is skipped.
 */
#include <array>

#include "ads/AdManager.h"
#include "audio/AudioClipManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/log/Log.h"
#include "platform/share/ShareSheet.h"
#include "ads/AppLinks.h"
#include "social/SocialBtnsController.h"

SocialBtnsController* SocialBtnsController::instance = nullptr;
ShareSheetHandler* ShareSheetHandler::Instance = nullptr;

namespace {

// The rotation order of the platforms, with their followed marks.
constexpr std::array<const char*, 4> kUsedKeys = {"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"};
constexpr int kPlatforms = static_cast<int>(kUsedKeys.size());

// A missing mark reads as "false", and any other text counts as followed. platform must be 0 to 3,
// as it indexes the array directly.
bool followed(int platform) {
    return engine::prefs::getString(kUsedKeys[static_cast<size_t>(platform)], "false") != "false";
}

// Handler must be the real class of component, because the static_cast is not checked at run time.
// Callers pass *this with a method of their own class, which keeps that true.
template <class Handler>
void addClickHandler(engine::Component& component, void (Handler::*method)()) {
    auto* button = component.gameObject().getComponent<engine::ui::Button>();
    // An object without a Button is logged by its path and just gets no click handler.
    if (!button) {
        platform::log::error(component.gameObject().path() + ": no button to listen to");
        return;
    }
    engine::Ref<Handler> self(static_cast<Handler*>(&component));
    button->addListener([self, method] {
        if (self) ((*self).*method)();
    });
}

}  // namespace

// ---- Follow panel

SocialBtnsController::~SocialBtnsController() {
    if (instance == this) instance = nullptr;
}

void SocialBtnsController::describe(engine::SchemaBuilder<SocialBtnsController>& s) {
    s.field("FacebookBtn", &SocialBtnsController::FacebookBtn)
        .field("YoutubeBtn", &SocialBtnsController::YoutubeBtn)
        .field("TwitterBtn", &SocialBtnsController::TwitterBtn)
        .field("InstagramBtn", &SocialBtnsController::InstagramBtn)
        .field("FBCoinsTxt", &SocialBtnsController::FBCoinsTxt)
        .field("YoutubeCoinsTxt", &SocialBtnsController::YoutubeCoinsTxt)
        .field("TwitterCoinsTxt", &SocialBtnsController::TwitterCoinsTxt)
        .field("InstagramCoinsTxt", &SocialBtnsController::InstagramCoinsTxt)
        .field("FBRewardCoins", &SocialBtnsController::FBRewardCoins)
        .field("YoutubeRewardCoins", &SocialBtnsController::YoutubeRewardCoins)
        .field("TwitterRewardCoins", &SocialBtnsController::TwitterRewardCoins)
        .field("InstagramRewardCoins", &SocialBtnsController::InstagramRewardCoins)
        .method("Open", &SocialBtnsController::Open)
        .method("Close", &SocialBtnsController::Close)
        .method("GetBtnDisplay", &SocialBtnsController::GetBtnDisplay)
        .method("hideAllBtns", &SocialBtnsController::hideAllBtns)
        .method("FacebookBtnClick", &SocialBtnsController::FacebookBtnClick)
        .method("YoutubeBtnClick", &SocialBtnsController::YoutubeBtnClick)
        .method("TwitterBtnClick", &SocialBtnsController::TwitterBtnClick)
        .method("InstagramBtnClick", &SocialBtnsController::InstagramBtnClick);
}

void SocialBtnsController::onCreate() { instance = this; }

void SocialBtnsController::onEnable() { Open(); }

// On a hidden panel this only activates the object and leaves the refresh to onEnable. Without the
// early return the refresh would run twice and the rotation would skip a platform.
void SocialBtnsController::Open() {
    if (!gameObject().activeSelf()) {
        gameObject().setActive(true);  // being shown runs Open again, from onEnable
        return;
    }
    const std::array<std::pair<engine::Ref<engine::ui::Text>, int>, 4> texts = {
        std::pair{FBCoinsTxt, FBRewardCoins}, std::pair{YoutubeCoinsTxt, YoutubeRewardCoins},
        std::pair{TwitterCoinsTxt, TwitterRewardCoins}, std::pair{InstagramCoinsTxt, InstagramRewardCoins}};
    // A label that is not set in the scene is skipped.
    for (const auto& [text, coins] : texts)
        if (text) text->text = std::to_string(coins);
    // This value lasts only when every platform is followed; otherwise GetBtnDisplay sets BtnType
    // again.
    BtnType = engine::prefs::getInt(kPositionKey, 0);
    hideAllBtns();
    GetBtnDisplay();
}

void SocialBtnsController::Close() { gameObject().setActive(false); }

void SocialBtnsController::hideAllBtns() {
    for (const auto* button : {&FacebookBtn, &YoutubeBtn, &TwitterBtn, &InstagramBtn}) engine::setActive(*button, false);
}

void SocialBtnsController::GetBtnDisplay() {
    // Must keep the order of kUsedKeys, since one index picks both the mark and the button: 2 is
    // TwitterUsed and TwitterBtn.
    const std::array<const engine::Ref<engine::GameObject>*, 4> buttons = {&FacebookBtn, &YoutubeBtn, &TwitterBtn,
                                                                           &InstagramBtn};
    // Each pass either shows a button or moves the stored position on by one; with one platform
    // still unfollowed, five passes always find it.
    for (int pass = 0; pass <= kPlatforms; ++pass) {
        // Hiding and clearing at the start of each pass means that a return with nothing left to
        // follow leaves no button showing and IsFoundPossibility false.
        hideAllBtns();
        IsFoundPossibility = false;
        bool anyLeft = false;
        for (int p = 0; p < kPlatforms; ++p) anyLeft = anyLeft || !followed(p);
        // The stored position is left as it is here.
        if (!anyLeft) return;
        int t = engine::prefs::getInt(kPositionKey, 0);
        BtnType = t;
        // The range test comes first, so followed is not called with a position outside the array,
        // such as the 4 stored after Instagram was shown.
        if (t >= 0 && t < kPlatforms && !followed(t)) {
            engine::setActive(*buttons[static_cast<size_t>(t)], true);
            IsFoundPossibility = true;
            // Stored without wrapping: showing Instagram at 3 stores 4, which a later call turns
            // back into 0.
            engine::prefs::setInt(kPositionKey, t + 1);
            return;
        }
        // Steps past a followed platform: 1 becomes 2, while 3, 4 and negative values become 0.
        // Starting from 4 with only Instagram unfollowed, the passes see 4, 0, 1, 2 and 3, which
        // is why the loop needs one pass more than there are platforms.
        t = t + 1 > kPlatforms - 1 || t < 0 ? 0 : t + 1;
        engine::prefs::setInt(kPositionKey, t);
    }
}

void SocialBtnsController::FacebookBtnClick() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    if (AdManager::instance) AdManager::instance->FBLike(FBRewardCoins);
    // Comes last so that it reads the marks as they stand after the FBLike call. The panel moves
    // on even if no mark was set, because showing Facebook at 0 already stored 1, so YouTube is
    // tried next.
    GetBtnDisplay();
}

void SocialBtnsController::YoutubeBtnClick() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    if (AdManager::instance) AdManager::instance->YoutubeSubscribe(YoutubeRewardCoins);
    GetBtnDisplay();
}

void SocialBtnsController::TwitterBtnClick() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    if (AdManager::instance) AdManager::instance->TwitterFollow(TwitterRewardCoins);
    GetBtnDisplay();
}

void SocialBtnsController::InstagramBtnClick() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    if (AdManager::instance) AdManager::instance->InstagramFollow(InstagramRewardCoins);
    // Showing Instagram stored 4, so this pick wraps and tries Facebook first.
    GetBtnDisplay();
}

// ---- Share sheet

ShareSheetHandler::~ShareSheetHandler() {
    // The desktop share plugin tests this pointer before using it, so it must return to null along
    // with the handler it points to.
    if (Instance == this) Instance = nullptr;
}

void ShareSheetHandler::describe(engine::SchemaBuilder<ShareSheetHandler>& s) {
    s.method("ShareSheetLink", &ShareSheetHandler::ShareSheetLink);
}

void ShareSheetHandler::onCreate() { Instance = this; }

std::string ShareSheetHandler::ShareMessage(const std::string& link) { return "All New Exciting Game\n" + link; }

void ShareSheetHandler::ShareSheetLink() {
    // Fetched again on each share, so an earlier value of appUrl is not reused.
    appUrl = app_links::storeWebLink();
    const platform::ShareSheet::Result result =
        platform::shareSheet().share(app_links::productName(), ShareMessage(appUrl));
    // The sheet has already been asked by now, so a missing AdManager costs only the toast.
    if (!AdManager::instance) return;
    // Results other than Copied and Failed show no toast.
    if (result == platform::ShareSheet::Result::Copied)
        AdManager::instance->ShowToast("Link copied: paste it to share the game");
    else if (result == platform::ShareSheet::Result::Failed)
        AdManager::instance->ShowToast("Sharing is not available here");
}

// ---- Achievements and leaderboards

void ShowAchHandler::describe(engine::SchemaBuilder<ShowAchHandler>& s) {
    s.method("BuyClicked", &ShowAchHandler::BuyClicked);
}
// Waits for onStart to look up the Button on the same object.
void ShowAchHandler::onStart() { addClickHandler(*this, &ShowAchHandler::BuyClicked); }
void ShowAchHandler::BuyClicked() {
    // Logged first, so the click leaves a trace even when there is no AdManager.
    platform::log::info("--- Show Achievements click");
    if (AdManager::instance) AdManager::instance->ShowAchievements();
}

void ShowLBHandler::describe(engine::SchemaBuilder<ShowLBHandler>& s) {
    s.method("BuyClicked", &ShowLBHandler::BuyClicked);
}
void ShowLBHandler::onStart() { addClickHandler(*this, &ShowLBHandler::BuyClicked); }
void ShowLBHandler::BuyClicked() {
    platform::log::info("--- Show Leaderboards click");
    if (AdManager::instance) AdManager::instance->ShowLeaderBoards();
}
