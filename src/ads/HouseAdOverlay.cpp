/*
 * Puts the state of the house-ad network on screen: each frame the network moves on, then refresh
 * reads it and shows, hides and fills the interstitial, the video and the banner to match. Taps go
 * the other way, to the network first and then to the link of the creative. Pictures and links
 * come from AdManager, and a full-screen ad keeps one choice for its whole showing, so a tap opens
 * the link that belongs to the picture on show. Create must set the network before the first
 * refresh, which reads it directly.
 */
#include "ads/HouseAdOverlay.h"

#include <cmath>
#include <cstdlib>

#include "ads/AdManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "platform/url/UrlOpener.h"

namespace mediation = platform::mediation;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kDrops = 12;
// The five liquid colours of the game, for the falling drops of the video ad.
const engine::Color kDropColors[] = {
    {0.16f, 0.55f, 1.0f, 1.0f}, {1.0f, 0.32f, 0.45f, 1.0f}, {0.3f, 0.85f, 0.35f, 1.0f},
    {1.0f, 0.82f, 0.18f, 1.0f}, {0.66f, 0.4f, 1.0f, 1.0f}};

// The whole text must be a number: "2.5s" is refused because parsing stops at the "s". Empty text
// needs its own test, since strtod then stops on the terminator as it does after a good number.
// The isfinite test also catches NaN, which would slip through both range comparisons. The bounds
// themselves are accepted, and on refusal the value is left untouched.
void readSeconds(const platform::Settings& settings, const char* key, double& value, double low, double high) {
    // A key that is not set is the normal case and is passed over without a log line.
    if (!settings.has(key)) return;
    const std::string text = settings.get(key);
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(parsed) || parsed < low || parsed > high) {
        platform::log::error("setting " + std::string(key) + "='" + text + "' is not a number from " +
                             std::to_string(low) + " to " + std::to_string(high) + "; keeping " +
                             std::to_string(value));
        return;
    }
    value = parsed;
}

}  // namespace

mediation::HouseAdNetwork::Options houseAdOptions(const platform::Settings& settings,
                                                  mediation::HouseAdNetwork::Options base) {
    readSeconds(settings, "house_ads_fill_rate", base.fillRate, 0.0, 1.0);
    readSeconds(settings, "house_ads_load_delay", base.loadDelay, 0.0, 600.0);
    readSeconds(settings, "house_ads_close_delay", base.interstitialCloseDelay, 0.0, 600.0);
    // The lower bound is one second, not zero, because refresh divides the elapsed time by this
    // length.
    readSeconds(settings, "house_ads_video_seconds", base.videoSeconds, 1.0, 600.0);
    return base;
}

void HouseAdOverlay::describe(engine::SchemaBuilder<HouseAdOverlay>& s) {
    s.field("Interstitial", &HouseAdOverlay::Interstitial)
        .field("InterstitialPicture", &HouseAdOverlay::InterstitialPicture)
        .field("InterstitialCard", &HouseAdOverlay::InterstitialCard)
        .field("InterstitialClose", &HouseAdOverlay::InterstitialClose)
        .field("InterstitialWait", &HouseAdOverlay::InterstitialWait)
        .field("Video", &HouseAdOverlay::Video)
        .field("VideoStage", &HouseAdOverlay::VideoStage)
        .field("VideoPicture", &HouseAdOverlay::VideoPicture)
        .field("VideoCard", &HouseAdOverlay::VideoCard)
        .field("VideoCountdown", &HouseAdOverlay::VideoCountdown)
        .field("VideoProgress", &HouseAdOverlay::VideoProgress)
        .field("VideoDone", &HouseAdOverlay::VideoDone)
        .field("Banner", &HouseAdOverlay::Banner)
        .field("BannerPicture", &HouseAdOverlay::BannerPicture)
        .method("InterstitialClick", &HouseAdOverlay::InterstitialClick)
        .method("CloseInterstitialClick", &HouseAdOverlay::CloseInterstitialClick)
        .method("VideoClick", &HouseAdOverlay::VideoClick)
        .method("CloseVideoClick", &HouseAdOverlay::CloseVideoClick)
        .method("BannerClick", &HouseAdOverlay::BannerClick);
}

// The order matters: the network is set before refresh reads it, and refresh runs here so that the
// parts of the template match the network before the first update. The overlay keeps a plain
// pointer and does not own the network, so the network must outlive it. A template without the
// component raises a ResourceError.
HouseAdOverlay& HouseAdOverlay::Create(engine::GameObject& parent, mediation::HouseAdNetwork& network) {
    engine::Engine& engine = engine::Engine::current();
    engine::GameObject& object = engine.instantiate(engine.resources().prefab("ads/HouseAds"), &parent);
    HouseAdOverlay* overlay = object.getComponent<HouseAdOverlay>();
    if (!overlay) throw engine::ResourceError("the template ads/HouseAds has no HouseAdOverlay");
    overlay->network_ = &network;
    overlay->makeDrops();
    overlay->refresh();
    return *overlay;
}

// Built afresh on each call, so pictures that have arrived since are included. Empty slots are
// skipped, but each picture keeps the link of its original index: with slots {none, B} the first
// entry is B with link 1. A picture beyond the end of the link list gets an empty link.
std::vector<HouseAdOverlay::Creative> HouseAdOverlay::creatives() const {
    std::vector<Creative> list;
    const AdManager* manager = AdManager::instance;
    if (!manager) return list;
    for (size_t i = 0; i < manager->MgImgList.size(); ++i)
        if (manager->MgImgList[i])
            list.push_back({manager->MgImgList[i], i < manager->MgLinkToList.size() ? manager->MgLinkToList[i] : ""});
    if (manager->MenuAdTexture) list.push_back({manager->MenuAdTexture, manager->MenuAdLinkTo});
    if (manager->ExitAdTexture) list.push_back({manager->ExitAdTexture, manager->ExitAdLinkTo});
    return list;
}

// Successive showings rotate through the list: with three creatives, show count 4 gives 4 % 3 = 1,
// the second one. With none the result is an empty creative, which leads to the drawn card and a
// tap that opens no link.
HouseAdOverlay::Creative HouseAdOverlay::creativeFor(int showCount) const {
    const std::vector<Creative> list = creatives();
    if (list.empty()) return {};
    return list[static_cast<size_t>(showCount) % list.size()];
}

// Runs once, from Create; animateVideo places the drops later. Without a stage no drops are made
// and that loop has nothing to move. If the card lacks its Rain object, the stage itself becomes
// the parent.
void HouseAdOverlay::makeDrops() {
    engine::GameObject* stage = VideoStage.get();
    if (!stage) return;
    // The drops rain inside the drawn card, behind its lettering, so the words stay readable.
    engine::GameObject* rain = stage->findChild("Card/Drawn/Inner/Rain");
    if (!rain) rain = stage;
    for (int i = 0; i < kDrops; ++i) {
        engine::GameObject& drop = engine::Engine::current().createObject("Drop" + std::to_string(i), rain);
        auto& rect = drop.addComponent<engine::ui::RectTransform>();
        rect.setAnchor({0.5f, 0.5f});
        rect.size = {70.0f, 70.0f};
        // Round, glossy drops with a soft shadow, as the pages draw their shapes.
        auto& panel = drop.addComponent<engine::ui::Panel>();
        panel.color = kDropColors[i % 5];
        // Half of the 70-unit side, which makes the square panel a circle.
        panel.cornerRadius = 35.0f;
        panel.sheen = 0.35f;
        panel.shadowOffset = {0.0f, -6.0f};
        panel.shadowBlur = 14.0f;
        // Drops take no taps, so one that falls past does not swallow a tap meant for the ad.
        panel.raycastTarget = false;
        drops_.emplace_back(&drop);
    }
}

// The network moves first, so the frame shows its new state. This has to go on while the
// application is covered, which runsWhileCovered provides; otherwise the ad's own countdown would
// stop as soon as it covered the game.
void HouseAdOverlay::onUpdate() {
    if (!network_) return;
    network_->update();
    refresh();
}

// If the overlay goes away during a full-screen ad, the cover is lifted so that the game does not
// stay paused.
void HouseAdOverlay::onDestroy() { cover(false); }

// refresh calls this every frame; the application is told only when the state changes.
void HouseAdOverlay::cover(bool on) {
    if (on == covering_) return;
    covering_ = on;
    engine::Engine::current().application().setCovered(on);
}

void HouseAdOverlay::refresh() {
    const mediation::HouseAdNetwork& n = *network_;
    const bool interstitial = n.interstitialShowing();
    const bool video = n.videoShowing();
    // A full-screen ad pauses the game under it as a phone does when an ad's own screen opens:
    // game time, the liquid and the sound stand still until it closes.
    cover(interstitial || video);
    // The creative is picked once per show count, so a picture that arrives during an ad does not
    // replace the one on show or its link. The stored count starts at -1, so a first showing
    // numbered 0 or more also picks one.
    if ((interstitial || video) && shownCreativeFor_ != n.showCount()) {
        shownCreativeFor_ = n.showCount();
        shown_ = creativeFor(n.showCount());
    }

    engine::setActive(Interstitial, interstitial);
    if (interstitial) {
        showCreative(InterstitialPicture, InterstitialCard);
        const bool canClose = n.interstitialCanClose();
        engine::setActive(InterstitialClose, canClose);
        if (InterstitialWait) {
            // Rounded up, so 2.1 s left reads as 3 and the figure does not reach 0 while time
            // remains. The number and the close control take turns: one is hidden while the other
            // shows.
            InterstitialWait->text = std::to_string(static_cast<int>(std::ceil(n.interstitialCloseIn())));
            InterstitialWait->gameObject().setActive(!canClose);
        }
    }

    engine::setActive(Video, video);
    if (video) {
        const bool done = n.videoFinished();
        showCreative(VideoPicture, VideoCard);
        engine::setActive(VideoDone, done);
        if (VideoCountdown) {
            const int left = static_cast<int>(std::ceil(n.videoSecondsLeft()));
            VideoCountdown->text = done ? "Reward earned" : "Reward in " + std::to_string(left) + " s";
        }
        const double total = n.options().videoSeconds;
        // The elapsed share of the video, such as 6 s of 15 s giving 0.4. A length of zero shows a
        // full bar and avoids the division.
        if (VideoProgress) VideoProgress->fillAmount = total > 0.0 ? static_cast<float>(n.videoElapsed() / total) : 1.0f;
        animateVideo(n.videoElapsed());
    }

    engine::setActive(Banner, n.bannerVisible());
    // The banner does not rotate: it takes the first creative, looked up again each frame, so a
    // picture appears as soon as it arrives. Until then the picture object is hidden.
    if (n.bannerVisible() && BannerPicture) {
        const std::vector<Creative> list = creatives();
        showPicture(*BannerPicture, list.empty() ? nullptr : list.front().picture);
        BannerPicture->gameObject().setActive(BannerPicture->texture != nullptr);
    }
}

namespace {

// The width over the height of an element in reference pixels: its own size, or, stretched
// over its parent, the parent's.
float aspectOf(const engine::GameObject& element) {
    for (const engine::GameObject* o = &element; o; o = o->parent()) {
        const auto* rect = o->getComponent<engine::ui::RectTransform>();
        if (!rect) continue;
        // Equal anchors mean that the element has a size of its own. If they differ on either axis
        // it counts as stretched and the search goes on to its parent. A height of zero gives 1,
        // as does reaching the top without finding a size.
        if (rect->anchorMin == rect->anchorMax) return rect->size.y > 0.0f ? rect->size.x / rect->size.y : 1.0f;
    }
    return 1.0f;
}

}  // namespace

// A picture fills its frame without being stretched: the part of it that has the frame's shape,
// from its middle, is shown.
void HouseAdOverlay::showPicture(engine::ui::RawImage& image, const std::shared_ptr<engine::Texture>& picture) {
    image.texture = picture;
    // Set back to the whole picture first, since an earlier picture may have left a crop here that
    // would otherwise remain when the shapes match or there is no picture.
    image.uvRect = {0.0f, 0.0f, 1.0f, 1.0f};
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return;
    const float frame = aspectOf(image.gameObject());
    const float own = static_cast<float>(picture->width()) / static_cast<float>(picture->height());
    // A picture wider than its frame loses its sides: 1024 by 512 in a square frame has own = 2
    // and frame = 1, so w = 0.5 and the crop starts at 0.25. A narrower one loses top and bottom
    // in the same way.
    if (own > frame) {
        const float w = frame / own;
        image.uvRect = {0.5f - 0.5f * w, 0.0f, w, 1.0f};
    } else if (own < frame) {
        const float h = own / frame;
        image.uvRect = {0.0f, 0.5f - 0.5f * h, 1.0f, h};
    }
}

// Works from shown_, which refresh must have chosen beforehand. The picture and the card are set
// to opposite states, so one stands in for the other.
void HouseAdOverlay::showCreative(const engine::Ref<engine::ui::RawImage>& picture,
                                  const engine::Ref<engine::GameObject>& card) {
    // The promoted game's picture, or the drawn card while none has arrived.
    if (engine::ui::RawImage* image = picture.get()) {
        showPicture(*image, shown_.picture);
        image->gameObject().setActive(shown_.picture != nullptr);
    }
    engine::setActive(card, shown_.picture == nullptr);
}

// Everything is worked out from the elapsed time with no state kept between frames, so the motion
// does not depend on the frame rate. The pulse swings between 0.96 and 1.04 every 1.6 s.
void HouseAdOverlay::animateVideo(double t) {
    // The picture (or card) breathes, and drops in the game's colours rain down across it.
    const float pulse = 1.0f + 0.04f * static_cast<float>(std::sin(t * 2.0 * kPi / 1.6));
    if (VideoStage) VideoStage->transform().setLocalScale({pulse, pulse, 1.0f});
    for (size_t i = 0; i < drops_.size(); ++i) {
        engine::GameObject* drop = drops_[i].get();
        if (!drop) continue;
        const double speed = 380.0 + 45.0 * static_cast<double>(i % 4);
        // Each drop starts 137 units further along than the one before and wraps after 1300, so y
        // runs from 650 down to -650. Drop 1 at t = 2 has speed 425 and fall 850 + 137 = 987,
        // which puts it at y = -337.
        const double fall = std::fmod(t * speed + 137.0 * static_cast<double>(i), 1300.0);
        // Twelve drops 71 apart span -390 to 391, nearly even about the middle; changing kDrops
        // calls for a new spacing.
        const float x = -390.0f + 71.0f * static_cast<float>(i);
        const float y = 650.0f - static_cast<float>(fall);
        drop->transform().setLocalPosition({x, y, 0.0f});
    }
}

void HouseAdOverlay::openLink(const std::string& link) const {
    if (link.empty()) return;
    platform::log::info("house ad link=" + link);
    platform::urlOpener().open(link);
}

// Ignored unless the interstitial is showing. The network hears of the click before the link
// opens, and it does so even when the creative has no link.
void HouseAdOverlay::InterstitialClick() {
    if (!network_ || !network_->interstitialShowing()) return;
    network_->clickInterstitial();
    openLink(shown_.link);
}

void HouseAdOverlay::CloseInterstitialClick() {
    if (network_) network_->closeInterstitial();
    // Draws the result at once instead of on the next update; the cover is lifted here too if no
    // full-screen ad remains.
    refresh();
}

void HouseAdOverlay::VideoClick() {
    if (!network_ || !network_->videoShowing()) return;
    network_->clickRewardedVideo();
    openLink(shown_.link);
}

void HouseAdOverlay::CloseVideoClick() {
    if (network_) network_->closeRewardedVideo();
    refresh();
}

// Takes the link from the front of a fresh list, the same rule by which refresh picks the banner's
// picture, so the two must change together.
void HouseAdOverlay::BannerClick() {
    if (!network_ || !network_->bannerVisible()) return;
    network_->clickBanner();
    const std::vector<Creative> list = creatives();
    if (!list.empty()) openLink(list.front().link);
}
