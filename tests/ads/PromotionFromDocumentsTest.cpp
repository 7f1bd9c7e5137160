#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "ads/AdManager.h"
#include "ads/ExitPopUp.h"
#include "ads/MenuAdPage.h"
#include "ads/OtherGameController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "support/RemoteWorld.h"

// The cross-promotion pages of the shipped scenes fed by real documents from a local server.

namespace {

using testing_support::RemoteWorld;

constexpr const char* kCommon = R"(<GameData>
  <PopUpLvls RateInLvls="9" ShareInLvls="4"/>
  <Addelay Addelay="90"/>
  <AdIn pages="0_0_0_0_1_1_1_0" BannerAdPages="0_0_0_0_0_0_0_0_0_0" AdsOn="1" MenuAdOn="1"/>
  <Debug IsOn="1"/>
  <moregames IsMgOn="1" mgImgLink1="{base}/mg/1.png" mgImgLink2="{base}/mg/2.png"
             mgLinkto1="https://example.com/one" mgLinkto2="market://details?id=two"/>
</GameData>)";

constexpr const char* kPromotion = R"(<games>
  <com.pinflow.game mimg="{base}/menu.png" linkto="https://example.com/menu"
                    Eimg="{base}/exit.png" Elinkto="https://example.com/exit"/>
</games>)";

TEST(PromotionFromDocumentsTest, TheMenuAdTheExitPictureAndTheTileShowWhatTheDocumentsName) {
    testing_support::LogCapture log;
    testing_support::LinkCapture links;
    RemoteWorld w;
    const auto base = [&](std::string xml) { return std::regex_replace(xml, std::regex("\\{base\\}"), w.url("")); };
    w.server().serve("/mg/1.png", RemoteWorld::png(4, 2), "image/png");
    w.server().serve("/mg/2.png", RemoteWorld::png(2, 2), "image/png");
    w.server().serve("/menu.png", RemoteWorld::png(8, 8), "image/png");
    w.server().serve("/exit.png", RemoteWorld::png(6, 6), "image/png");
    w.serveCommon(base(kCommon));
    w.servePromotion(base(kPromotion));
    w.boot();
    ASSERT_TRUE(w.settle());
    AdManager& m = w.manager();
    ASSERT_TRUE(m.MenuAdTexture);
    ASSERT_TRUE(m.ExitAdTexture);
    engine::Engine& engine = w.world().engine();
    const auto menuAgain = [&] {
        // As the complete page's Menu button does: the next load of the game scene opens the menu.
        m.IsFirstTime = true;
        engine.scenes().reloadActiveScene();
        w.world().frames(3);
    };
    for (int i = 0; i < 600 && engine.scenes().activeScene()->buildIndex() != 1; ++i) w.world().frames(1);
    ASSERT_EQ(engine.scenes().activeScene()->buildIndex(), 1);
    // On a slow machine the pictures may come after the first menu; the ad waits for a menu
    // that has its picture.
    if (!m.IsMenuAdShown) menuAgain();
    w.world().seconds(1.2);
    ASSERT_TRUE(MenuAdPage::instance->gameObject().activeSelf());
    EXPECT_EQ(MenuAdPage::instance->MenuAdImg->texture, m.MenuAdTexture);
    MenuAdPage::instance->MenuAdClick();
    EXPECT_FALSE(MenuAdPage::instance->gameObject().activeSelf());

    EXPECT_EQ(ExitPopUp::instance->ExitAdImg->texture, m.ExitAdTexture);

    menuAgain();  // the tile shows the next game each time the menu shows
    engine::GameObject* tile = engine.find("Canvas/MenuPage/MenuObj/MoreGamesTile");
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(tile->activeInHierarchy());
    OtherGameController& games = *tile->getComponent<OtherGameController>();
    const size_t shown = static_cast<size_t>(games.OtherGameIndex);
    EXPECT_EQ(games.OtherGameImage->texture, m.MgImgList[shown]);
    games.MGBtnClick();
    EXPECT_THAT(links.opened(), testing::ElementsAre("https://example.com/menu", m.MgLinkToList[shown]));
}

}  // namespace
