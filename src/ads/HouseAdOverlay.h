#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "platform/mediation/HouseAdNetwork.h"

namespace engine {
class GameObject;
class Texture;
template <class T>
class SchemaBuilder;
namespace ui {
class Image;
class RawImage;
class Text;
}  // namespace ui
}  // namespace engine
namespace platform {
class Settings;
}

// The house-ad network's options with the settings that a person may give: house_ads_fill_rate
// (0 to 1), house_ads_load_delay, house_ads_close_delay and house_ads_video_seconds (seconds).
// A value that is not a number is reported and the one in `base` kept.
platform::mediation::HouseAdNetwork::Options houseAdOptions(const platform::Settings& settings,
                                                             platform::mediation::HouseAdNetwork::Options base);

// Draws what the house-ad network shows: the full-screen interstitial (a promoted game's picture,
// or a drawn card when none has arrived) with its close control after a short wait, the rewarded
// video (an animated ad with a countdown and a close control), and the bottom banner. It moves
// the network on every frame and passes the player's taps to it.
class HouseAdOverlay : public engine::Component {
public:
    engine::Ref<engine::GameObject> Interstitial;
    engine::Ref<engine::ui::RawImage> InterstitialPicture;
    engine::Ref<engine::GameObject> InterstitialCard;
    engine::Ref<engine::GameObject> InterstitialClose;
    engine::Ref<engine::ui::Text> InterstitialWait;
    engine::Ref<engine::GameObject> Video;
    engine::Ref<engine::GameObject> VideoStage;
    engine::Ref<engine::ui::RawImage> VideoPicture;
    engine::Ref<engine::GameObject> VideoCard;
    engine::Ref<engine::ui::Text> VideoCountdown;
    engine::Ref<engine::ui::Image> VideoProgress;
    engine::Ref<engine::GameObject> VideoDone;
    engine::Ref<engine::GameObject> Banner;
    engine::Ref<engine::ui::RawImage> BannerPicture;

    // Builds the overlay (from the template "ads/HouseAds") under `parent` for `network`.
    static HouseAdOverlay& Create(engine::GameObject& parent, platform::mediation::HouseAdNetwork& network);

    void InterstitialClick();
    void CloseInterstitialClick();
    void VideoClick();
    void CloseVideoClick();
    void BannerClick();

    static void describe(engine::SchemaBuilder<HouseAdOverlay>& s);

    // Shows a promotion picture in its frame without stretching it: the middle part with the
    // frame's shape (the whole picture when the shapes match).
    static void showPicture(engine::ui::RawImage& image, const std::shared_ptr<engine::Texture>& picture);

protected:
    void onUpdate() override;
    void onDestroy() override;
    // The ads are drawn and timed while they hold the game under them still.
    bool runsWhileCovered() const override { return true; }

private:
    struct Creative {
        std::shared_ptr<engine::Texture> picture;
        std::string link;
    };
    // The promoted games' pictures that have arrived, then the menu and exit ad pictures.
    std::vector<Creative> creatives() const;
    Creative creativeFor(int showCount) const;
    void openLink(const std::string& link) const;
    void refresh();
    void showCreative(const engine::Ref<engine::ui::RawImage>& picture, const engine::Ref<engine::GameObject>& card);
    void animateVideo(double elapsed);
    void makeDrops();
    void cover(bool on);

    platform::mediation::HouseAdNetwork* network_ = nullptr;
    int shownCreativeFor_ = -1;
    bool covering_ = false;
    Creative shown_;
    std::vector<engine::Ref<engine::GameObject>> drops_;
};
