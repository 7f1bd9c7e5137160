/*
 * Runs the rating and share pop-ups and the button that leads to the rating one. A star click
 * decides which of two buttons appears; both end in finish, which stores the rated mark, may open
 * the store page, raises the rate success event and closes the page. The event is one process-wide
 * table of handlers, which a RateBtnHandler joins while enabled so that it can switch its button
 * off after a rating. Both pages publish themselves through instance when created, then stay
 * hidden until Open.
 */
#include <map>

#include "ads/AdManager.h"
#include "audio/AudioClipManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/log/Log.h"
#include "platform/url/UrlOpener.h"
#include "pagekit/PageTweens.h"
#include "ads/AppLinks.h"
#include "social/RatePage.h"

RatePage* RatePage::instance = nullptr;
SharePage* SharePage::instance = nullptr;

namespace {

const glm::vec3 kFromBelow{0.0f, 1000.0f, 0.0f};
constexpr int kStarsForStore = 4;

// Ids start at 1, so a subscription_ of 0 in RateBtnHandler matches no entry and stands for no
// subscription.
struct RateSuccessEvent {
    std::map<int, RatePage::RateSuccessCheck> handlers;
    int nextId = 1;
};
RateSuccessEvent& rateSuccess() {
    static RateSuccessEvent event;
    return event;
}

void click() { AudioClipManager::Play(AudioClipManager::MenuSounds::Button); }

}  // namespace

// ---- Rating

int RatePage::AddRateSuccessCallBack(RateSuccessCheck handler) {
    RateSuccessEvent& e = rateSuccess();
    e.handlers.emplace(e.nextId, std::move(handler));
    // Ids are not reused after a removal: two additions give 1 and 2, and after 1 is removed the
    // next is still 3.
    return e.nextId++;
}

// Erasing an id that is not in the table, such as 0 or one already removed, does nothing.
void RatePage::RemoveRateSuccessCallBack(int id) { rateSuccess().handlers.erase(id); }

// A missing mark, or any text other than "true", counts as not rated.
bool RatePage::IsRated() { return engine::prefs::getString(kRatedKey, "false") == "true"; }

RatePage::~RatePage() {
    // If a newer page has taken over instance, the old one leaves that pointer alone.
    if (instance == this) instance = nullptr;
}

void RatePage::describe(engine::SchemaBuilder<RatePage>& s) {
    s.field("PopUp", &RatePage::PopUp)
        .field("FillStars", &RatePage::FillStars)
        .field("RateBtn", &RatePage::RateBtn)
        .field("ThankYouBtn", &RatePage::ThankYouBtn)
        .field("Desc", &RatePage::Desc)
        .method("Open", &RatePage::Open)
        .method("Close", &RatePage::Close)
        .method("StarClick", &RatePage::StarClick)
        .method("RateClick", &RatePage::RateClick)
        .method("ThankYouClick", &RatePage::ThankYouClick);
}

void RatePage::onCreate() {
    instance = this;
    gameObject().setActive(false);
}

void RatePage::Open() {
    gameObject().setActive(true);
    // Clears the stars lit during an earlier opening.
    for (const auto& star : FillStars) engine::setActive(star, false);
    page_tweens::slideIn(PopUp, kFromBelow);
    page_tweens::popIn(RateBtn, 0.3f, 0.4f);
    page_tweens::popIn(ThankYouBtn, 0.6f, 0.4f);
}

void RatePage::StarClick(int StarCount) {
    click();
    // Both buttons are hidden first, so a second click with a different count leaves just one of
    // them showing.
    engine::setActive(RateBtn, false);
    engine::setActive(ThankYouBtn, false);
    // With five stars, a count of 3 lights indices 0 to 2 and brings up ThankYouBtn; a count of 4
    // lights 0 to 3 and brings up RateBtn. A count above the number of stars lights them all.
    for (int i = 0; i < StarCount && i < static_cast<int>(FillStars.size()); ++i)
        engine::setActive(FillStars[static_cast<size_t>(i)], true);
    engine::setActive(StarCount >= kStarsForStore ? RateBtn : ThankYouBtn, true);
}

void RatePage::finish(bool toStore) {
    // Written before the handlers run, so one that asks IsRated already gets true.
    engine::prefs::setString(kRatedKey, "true");
    if (toStore) platform::urlOpener().open(app_links::storeAppLink());
    // A handler may take itself off while the event runs.
    const auto handlers = rateSuccess().handlers;
    // Walks the copy but tests the live table: a handler removed by an earlier one is skipped, and
    // one added meanwhile waits for the next event.
    for (const auto& [id, handler] : handlers)
        if (rateSuccess().handlers.contains(id)) handler();
    Close();
}

void RatePage::RateClick() {
    click();
    finish(true);
}

void RatePage::ThankYouClick() {
    click();
    finish(false);
}

void RatePage::Close() { gameObject().setActive(false); }

// ---- Sharing

SharePage::~SharePage() {
    if (instance == this) instance = nullptr;
}

void SharePage::describe(engine::SchemaBuilder<SharePage>& s) {
    s.field("PopUp", &SharePage::PopUp)
        .field("CloseBtn", &SharePage::CloseBtn)
        .field("Desc", &SharePage::Desc)
        .method("Open", &SharePage::Open)
        .method("Close", &SharePage::Close)
        .method("ShareClick", &SharePage::ShareClick);
}

void SharePage::onCreate() {
    instance = this;
    gameObject().setActive(false);
}

void SharePage::Open() {
    gameObject().setActive(true);
    page_tweens::slideIn(PopUp, kFromBelow);
    page_tweens::popIn(CloseBtn, 2.5f, 0.5f, page_tweens::PopStart::AsIs);
}

void SharePage::ShareClick() {
    click();
    // Set before the share is tried, so the mark records the click and not a completed share.
    engine::prefs::setString("IsFBShared", "true");
    if (AdManager::instance) AdManager::instance->FacebookShare(0);
    Close();
}

void SharePage::Close() { gameObject().setActive(false); }

// ---- The rate button

void RateBtnHandler::describe(engine::SchemaBuilder<RateBtnHandler>& s) {
    s.method("RateClicked", &RateBtnHandler::RateClicked)
        .method("SuccessCallBack", &RateBtnHandler::SuccessCallBack)
        .method("FailCallBack", &RateBtnHandler::FailCallBack);
}

void RateBtnHandler::onEnable() {
    engine::Ref<RateBtnHandler> self(this);
    subscription_ = RatePage::AddRateSuccessCallBack([self] {
        if (self) self->SuccessCallBack();
    });
}

void RateBtnHandler::onDisable() {
    // Pairs with onEnable, which takes a new id each time, so a button that is shown repeatedly
    // holds one subscription at a time.
    RatePage::RemoveRateSuccessCallBack(subscription_);
    subscription_ = 0;
}

void RateBtnHandler::onStart() {
    // A player who rated in an earlier run gets a disabled button with no click listener.
    if (RatePage::IsRated()) {
        setInteractable(false);
        return;
    }
    setInteractable(true);
    if (auto* button = gameObject().getComponent<engine::ui::Button>()) {
        engine::Ref<RateBtnHandler> self(this);
        button->addListener([self] {
            if (self) self->RateClicked();
        });
    }
}

void RateBtnHandler::RateClicked() {
    // The click does nothing while there is no AdManager, as the pop-up is asked for through it.
    if (AdManager::instance) AdManager::instance->ShowRatePopUp();
}

void RateBtnHandler::SuccessCallBack() {
    platform::log::info("---- rate button: the player has rated");
    setInteractable(false);
}

void RateBtnHandler::FailCallBack() {
    platform::log::info("---- rate button: rating did not finish");
    setInteractable(true);
}

void RateBtnHandler::setInteractable(bool on) {
    if (auto* button = gameObject().getComponent<engine::ui::Button>()) button->interactable = on;
}
