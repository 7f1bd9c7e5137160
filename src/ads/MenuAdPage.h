#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "pagekit/Page.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
namespace ui {
class RawImage;
}
}  // namespace engine

// The full-screen menu ad: once per run, over the menu, the promotion image; a tap on it opens
// its link. It lives with the start-up objects so that the image can arrive before the menu.
class MenuAdPage : public Page<MenuAdPage> {
public:
    static MenuAdPage* instance;

    engine::Ref<engine::ui::RawImage> MenuAdImg;
    engine::Ref<engine::GameObject> CloseBtn;

    MenuAdPage() : Page(instance) {}
    // Shows the page menuAdDelay seconds from now.
    void Open();
    void showMenuAd();
    void Close();
    void MenuAdClick();
    void SetMenuAdTexture();

    static void describe(engine::SchemaBuilder<MenuAdPage>& s);
};
