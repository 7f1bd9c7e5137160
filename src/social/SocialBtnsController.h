#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
namespace ui {
class Text;
}
}  // namespace engine

// One follow button at a time: the next of Facebook, YouTube, Twitter and Instagram that the
// player has not followed yet, moving on each time the panel shows.
class SocialBtnsController : public engine::Component {
public:
    static SocialBtnsController* instance;
    static constexpr const char* kPositionKey = "ScocialBtnType";

    engine::Ref<engine::GameObject> FacebookBtn, YoutubeBtn, TwitterBtn, InstagramBtn;
    engine::Ref<engine::ui::Text> FBCoinsTxt, YoutubeCoinsTxt, TwitterCoinsTxt, InstagramCoinsTxt;
    int FBRewardCoins = 0, YoutubeRewardCoins = 0, TwitterRewardCoins = 0, InstagramRewardCoins = 0;
    int BtnType = 0;
    bool IsFoundPossibility = false;

    void Open();
    void Close();
    void GetBtnDisplay();
    void hideAllBtns();
    void FacebookBtnClick();
    void YoutubeBtnClick();
    void TwitterBtnClick();
    void InstagramBtnClick();

    ~SocialBtnsController() override;
    static void describe(engine::SchemaBuilder<SocialBtnsController>& s);
    void onCreate() override;
    void onEnable() override;
};

// Composes the game's share message with its store link and hands it to the share sheet.
class ShareSheetHandler : public engine::Component {
public:
    static ShareSheetHandler* Instance;

    std::string appUrl;

    void ShareSheetLink();
    // "All New Exciting Game", a line break, then the link.
    static std::string ShareMessage(const std::string& link);

    ~ShareSheetHandler() override;
    static void describe(engine::SchemaBuilder<ShareSheetHandler>& s);
    void onCreate() override;
};

// Achievement and leaderboard buttons; the game has neither, so they only say they were pressed.
class ShowAchHandler : public engine::Component {
public:
    void BuyClicked();
    static void describe(engine::SchemaBuilder<ShowAchHandler>& s);
    void onStart() override;
};

class ShowLBHandler : public engine::Component {
public:
    void BuyClicked();
    static void describe(engine::SchemaBuilder<ShowLBHandler>& s);
    void onStart() override;
};
