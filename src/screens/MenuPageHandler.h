#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "pagekit/Page.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
namespace ui {
class Text;
}
}  // namespace engine

// The title page: coin balance and tap to continue. Opens on the first entry of a run.
class MenuPageHandler : public Page<MenuPageHandler> {
public:
    static MenuPageHandler* _Instance;
    // The run was started at a level (for testers): its first entry goes straight into the
    // selected level instead of showing the menu.
    static bool SkipFirstMenu;

    engine::Ref<engine::GameObject> MenuObj;
    engine::Ref<engine::ui::Text> CoinsTxt;

    MenuPageHandler() : Page(_Instance) {}
    void Open();
    void BackToMenuPage();
    void Close();
    void TapToContinueClick();
    void SettingsBtnClick();
    void UpgradesBtnClick() {}
    void StoreBtnClick() {}
    static void describe(engine::SchemaBuilder<MenuPageHandler>& s);

protected:
    void hideOnCreate() override;
    void onStart() override;
};
