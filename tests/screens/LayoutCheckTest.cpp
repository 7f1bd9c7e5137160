/*
 * Drives the real scenes in a simulated world and gathers layout faults as text, so a test fails
 * once with the whole list. LayoutCheckTest owns the world, loads the menu or a level, and repeats
 * the check per screen shape. PageLayoutTest runs that check on a table of cases, each with a
 * function that brings its page up. The last test walks the levels instead, adding its own
 * comparison of HUD boxes with the projected boxes of level blocks. Order matters throughout:
 * stored values are set, then the scene loads, then time runs, then the page opens and is
 * measured.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/ExitPopUp.h"
#include "ads/MenuAdPage.h"
#include "boot/StaticVariables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiSystem.h"
#include "platform/mediation/HouseAdNetwork.h"
#include "rewards/CoinsAddedPopUp.h"
#include "rewards/DailyGiftPage.h"
#include "rewards/GiftPages.h"
#include "screens/EndOfRoadHandler.h"
#include "screens/LevelCompleteHandler.h"
#include "screens/LevelFailHandler.h"
#include "screens/LevelMapHandler.h"
#include "screens/SettingsPageHandler.h"
#include "screens/ToastHandler.h"
#include "social/RatePage.h"
#include "support/LayoutCheck.h"
#include "support/TestWorld.h"

// Every page and pop-up of the game, and the HUD over every level, laid out at the usual portrait
// size and at two other shapes: nothing may overlap, every text fits its box with room to spare,
// and a page covers what is under it.

namespace {

using testing_support::Cover;

// The first entry is also the base size: the fixture starts at it and faultsAtEveryShape goes back
// to it. The second is narrower and the third wider, at the same height.
const glm::ivec2 kShapes[] = {{540, 960}, {450, 960}, {720, 960}};

std::shared_ptr<engine::Texture> picture() {
    std::vector<uint8_t> rgba;
    // Four bytes per pixel, so the vector ends at 64 * 64 * 4 = 16384 bytes, matching the size
    // given to the texture.
    for (int i = 0; i < 64 * 64; ++i) rgba.insert(rgba.end(), {200, 60, 90, 255});
    return std::make_shared<engine::Texture>(64, 64, std::move(rgba));
}

class LayoutCheckTest : public testing::Test {
protected:
    LayoutCheckTest() {
        world = std::make_unique<testing_support::TestWorld>();
        // The size is set before any scene loads, so every page is first built at the base shape.
        world->engine().screen().setSize(kShapes[0].x, kShapes[0].y);
        platform::mediation::HouseAdOptions options;
        options.seed = 1;
        engine::Engine* engine = &world->engine();
        // The world takes ownership of the network and house only points at it. The clock function
        // holds a raw engine pointer, which is valid because the engine belongs to the same world.
        house = &world->useSdk(std::make_unique<platform::mediation::HouseAdNetwork>(
            options, [engine] { return engine->clock().time(); }));
    }
    AdManager& manager() { return *AdManager::instance; }
    void toMenu(bool welcomeGift = false) {
        // Written before the scene loads, so the load already finds the gift claimed (1) or still
        // open (0).
        world->store().setInt(WelcomeGiftPage::kClaimedKey, welcomeGift ? 0 : 1);
        world->engine().scenes().loadSceneNow(0);
        world->frames(1);
        // The three lists get one entry each, so an index into one fits the others. This comes
        // after the load and a first frame because manager() dereferences the instance without a
        // check.
        manager().MgImgList = {picture()};
        manager().MgImgLinkList = {"https://img.example/one.png"};
        manager().MgLinkToList = {"https://games.example/one"};
        world->seconds(4.5);
    }
    void toLevel(int level) {
        // The level is chosen before scene 1 loads, so that the load sees it.
        StaticVariables::_iSelectedLevel(level);
        world->engine().scenes().loadSceneNow(1);
        world->seconds(2.5);
    }
    // The faults at every shape, each line naming the shape.
    std::vector<std::string> faultsAtEveryShape(Cover cover, const std::function<void(glm::ivec2, std::vector<std::string>&)>& more = {}) {
        std::vector<std::string> all;
        for (const glm::ivec2 shape : kShapes) {
            world->engine().screen().setSize(shape.x, shape.y);
            // One frame must run after the resize, so that the boxes measured below come from the
            // new shape and not the previous one.
            world->frames(1);
            auto& ui = *engine::ui::UiSystem::current();
            std::vector<std::string> faults = testing_support::layoutFaults(ui, glm::vec2(shape), cover);
            // An empty function is skipped. Otherwise it appends to the same list, so its faults
            // get the shape prefix too, as in "450x960: ...".
            if (more) more(shape, faults);
            for (const std::string& f : faults) all.push_back(std::to_string(shape.x) + "x" + std::to_string(shape.y) + ": " + f);
        }
        // Back to the base size, so a caller that goes on to load another scene starts from the
        // same shape each time.
        world->engine().screen().setSize(kShapes[0].x, kShapes[0].y);
        return all;
    }
    static std::string join(const std::vector<std::string>& lines) {
        std::string text;
        // Each line starts with its own break, so the list begins below the text it is appended
        // to, and an empty list gives an empty string.
        for (const std::string& l : lines) text += "\n  " + l;
        return text;
    }

    std::unique_ptr<testing_support::TestWorld> world;
    platform::mediation::HouseAdNetwork* house = nullptr;
};

// Declared ahead because the two types need each other: PageCase takes the fixture by reference,
// and the fixture's base is a template over PageCase.
class PageLayoutTest;
struct PageCase {
    const char* page;
    Cover cover;
    std::function<void(PageLayoutTest&)> open;
};
// GoogleTest finds this by argument lookup, so it must stay in PageCase's namespace. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const PageCase& c, std::ostream* out) { *out << c.page; }

// The openers in kPages are free functions and lambdas, which can't reach the protected members of
// the base fixture, so these public methods pass the calls on.
class PageLayoutTest : public LayoutCheckTest, public testing::WithParamInterface<PageCase> {
public:
    void toMenuHere(bool gift = false) { toMenu(gift); }
    void toLevelHere(int level) { toLevel(level); }
    AdManager& managerHere() { return manager(); }
    testing_support::TestWorld& worldHere() { return *world; }
};

TEST_P(PageLayoutTest, NothingOverlapsEveryTextFitsAndThePageCoversWhatIsUnder) {
    const PageCase& c = GetParam();
    c.open(*this);
    world->seconds(3.5);  // every pop-in done, the late close controls too
    const std::vector<std::string> faults = faultsAtEveryShape(c.cover);
    EXPECT_TRUE(faults.empty()) << c.page << ":" << join(faults);
}

void winLevelOne(PageLayoutTest& t) {
    t.toLevelHere(1);
    LevelCompleteHandler::_Instance->Open();
}

// The openers run only inside the test body, when the fixture and its world exist. Those that use
// managerHere go through toMenuHere first. Any time an opener runs is added to the 3.5 seconds the
// test waits afterwards.
const PageCase kPages[] = {
    {"menu", Cover::Opaque, [](PageLayoutTest& t) { t.toMenuHere(); }},
    {"welcome_gift", Cover::Dimmed, [](PageLayoutTest& t) { t.toMenuHere(true); }},
    {"settings", Cover::Dimmed, [](PageLayoutTest& t) {
         t.toMenuHere();
         SettingsPageHandler::_Instance->Open(true);
     }},
    {"rate", Cover::Dimmed, [](PageLayoutTest& t) {
         t.toMenuHere();
         SettingsPageHandler::_Instance->RateBtnClick();
     }},
    {"share", Cover::Dimmed, [](PageLayoutTest& t) {
         t.toLevelHere(1);
         SharePage::instance->Open();
     }},
    {"level_complete", Cover::Dimmed, winLevelOne},
    {"level_fail", Cover::Dimmed, [](PageLayoutTest& t) {
         t.toLevelHere(1);
         LevelFailHandler::_Instance->Open();
     }},
    {"level_map", Cover::Opaque, [](PageLayoutTest& t) {
         // Stored before the menu loads, so that the load runs with three levels unlocked.
         t.worldHere().store().setInt("UnlockedLevel", 3);
         t.toMenuHere();
         LevelMapHandler::_Instance->Open();
     }},
    {"end_page", Cover::Opaque, [](PageLayoutTest& t) {
         t.toLevelHere(30);
         EndOfRoadHandler::_Instance->Open();
     }},
    {"gift_box", Cover::Dimmed, [](PageLayoutTest& t) {
         t.toLevelHere(1);
         GiftBoxPopUp::instance->Open();
     }},
    {"watch_to_unlock", Cover::Dimmed, [](PageLayoutTest& t) {
         t.toLevelHere(1);
         WatchToUnlockPopUp::instance->Open();
     }},
    {"coin_popup", Cover::Dimmed, [](PageLayoutTest& t) {
         t.toLevelHere(1);
         CoinsAddedPopUp::instance->Open(250, RewardDescType::Gift);
         t.worldHere().seconds(1.5);  // the double claim comes later
     }},
    {"daily_gift", Cover::Dimmed, [](PageLayoutTest& t) {
         t.toLevelHere(1);
         DailyGiftPage::Instance->Open();
     }},
    {"offline_earnings", Cover::Dimmed, [](PageLayoutTest& t) {
         t.toLevelHere(1);
         OfflineEarningsPage::Instance->Open(3.5);
     }},
    {"exit_popup", Cover::Dimmed, [](PageLayoutTest& t) {
         t.toMenuHere();
         t.managerHere().IsAdsOn = 1;
         t.managerHere().ExitAdTexture = picture();
         ExitPopUp::instance->SetExitAdTexture();
         engine::ScriptedInput(t.worldHere().engine().input()).pressKey(engine::Key::Back);
         t.worldHere().frames(2);
     }},
    {"menu_ad", Cover::Dimmed, [](PageLayoutTest& t) {
         t.toMenuHere();
         t.managerHere().MenuAdTexture = picture();
         MenuAdPage::instance->SetMenuAdTexture();
         MenuAdPage::instance->Open();
         t.worldHere().seconds(2.0);  // its close control comes late
     }},
    {"interstitial", Cover::Opaque, [](PageLayoutTest& t) {
         t.toMenuHere();
         t.managerHere().ShowAd();
         t.worldHere().seconds(3.1);  // with its close control
     }},
    {"interstitial_picture", Cover::Opaque, [](PageLayoutTest& t) {
         t.toMenuHere();
         t.managerHere().MgImgList = {picture()};
         t.managerHere().ShowAd();
         t.worldHere().seconds(3.1);
     }},
    {"rewarded_video", Cover::Opaque, [](PageLayoutTest& t) {
         t.toMenuHere();
         t.managerHere().ShowRewardVideoWithCallback([](bool) {});
         t.worldHere().seconds(3.0);
     }},
    {"rewarded_video_done", Cover::Opaque, [](PageLayoutTest& t) {
         t.toMenuHere();
         t.managerHere().ShowRewardVideoWithCallback([](bool) {});
         // With the test's own wait this is measured 19 seconds after the video was asked for,
         // against 6.5 in the case above.
         t.worldHere().seconds(15.5);
     }},
    {"settings_sound_off", Cover::Dimmed, [](PageLayoutTest& t) {
         t.toMenuHere();
         SettingsPageHandler::_Instance->Open(true);
         SettingsPageHandler::_Instance->SoundOnOffClick();
     }},
    {"link_toast", Cover::None, [](PageLayoutTest& t) {
         t.toMenuHere();
         t.toLevelHere(1);
         // Longer than the 3.5 seconds and the few frames that pass before the last shape is
         // measured.
         ToastHandler::Instance->HideAfter = 60.0f;  // still up when the page is checked
         t.managerHere().ShowLinkToOpenByHand(
             "https://play.google.com/store/apps/details?id=com.example.pinflow.longer.name");
     }},
    {"banner", Cover::None, [](PageLayoutTest& t) {
         t.toMenuHere();
         t.toLevelHere(1);
         t.managerHere().BannerAd_InGame = true;
         t.managerHere().RunActions(AdManager::PageType::InGame, 1, 0);
     }},
};

// The page string becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryPage, PageLayoutTest, testing::ValuesIn(kPages),
                         [](const testing::TestParamInfo<PageCase>& param) { return std::string(param.param.page); });

// The screen box of every drawn block of a level (walls, pins, cups) that lies on the screen. A
// block reaching past the screen's edge (a pipe feeding liquid in from above) comes in from off
// the screen: the HUD's band along the edge lies over it by design.
std::vector<testing_support::NamedBox> levelBlocks(int level, glm::vec2 screen) {
    std::vector<testing_support::NamedBox> boxes;
    // The closing slash keeps level 1 from also matching the paths of levels 10 to 19.
    const std::string prefix = "Levels/Level" + std::to_string(level) + "/";
    const engine::Camera* camera = engine::Camera::main();
    for (const engine::MeshRenderer* mesh : engine::MeshRenderer::live()) {
        const engine::GameObject& object = mesh->gameObject();
        if (!object.activeInHierarchy()) continue;
        const std::string path = object.path();
        if (path.rfind(prefix, 0) != 0) continue;
        const glm::mat4 m = object.transform().localToWorld();
        // Cylinders and capsules are two units long along their y, the other meshes one.
        const bool tall = mesh->mesh == engine::PrimitiveMesh::Cylinder || mesh->mesh == engine::PrimitiveMesh::Capsule;
        const float halfY = tall ? 1.0f : 0.5f;
        // Starts inside out, so the first corner replaces both limits.
        testing_support::ScreenBox box{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner pick the sides: 5 is binary 101, giving x = 0.5, y =
            // -halfY, z = 0.5. Projecting all eight corners allows for any rotation, though the
            // box of a tilted block is then larger than its drawn outline.
            const glm::vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? halfY : -halfY, (corner & 4) ? 0.5f : -0.5f);
            const glm::vec3 p = camera->worldToScreenPoint(glm::vec3(m * glm::vec4(local, 1.0f)));
            box.min = glm::min(box.min, glm::vec2(p));
            box.max = glm::max(box.max, glm::vec2(p));
        }
        constexpr float kEdge = 4.0f;
        // Blocks within 4 pixels of an edge are left out as well: at width 450, a box reaching x =
        // 447 is skipped because the limit is 446.
        if (box.min.x < kEdge || box.min.y < kEdge || box.max.x > screen.x - kEdge || box.max.y > screen.y - kEdge)
            continue;
        boxes.push_back({path, box});
    }
    return boxes;
}

TEST_F(LayoutCheckTest, TheHudOverEveryLevelOverlapsNothingAndLiesOffTheVessels) {
    std::vector<std::string> all;
    for (int level = 1; level <= 30; ++level) {
        toLevel(level);
        // The blocks are projected again for each shape, since the same level lands on other
        // pixels when the screen changes. The lambda may capture level by reference because it is
        // only called during this call.
        const std::vector<std::string> faults = faultsAtEveryShape(Cover::None, [&](glm::ivec2 shape, std::vector<std::string>& out) {
            const auto blocks = levelBlocks(level, glm::vec2(shape));
            for (const auto& hud : testing_support::shownBoxes(*engine::ui::UiSystem::current(), "Canvas/HUD"))
                for (const auto& block : blocks)
                    if (hud.box.overlaps(block.box)) out.push_back(hud.path + " lies over " + block.path);
        });
        // A finished line names level, shape and both objects, such as "level 7, 450x960: ... lies
        // over ...". Checking after the loop lets one run report every level.
        for (const std::string& f : faults) all.push_back("level " + std::to_string(level) + ", " + f);
    }
    EXPECT_TRUE(all.empty()) << join(all);
}

}  // namespace
