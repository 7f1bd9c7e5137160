#pragma once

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

// The overlay during play: level number, retry, skip, settings, the tutorial's help and the hint
// line of a level that has one.
class PlayAreaUIHandler : public engine::Component {
public:
    static PlayAreaUIHandler* _Instance;

    engine::Ref<engine::ui::Text> T_LvlNo;
    engine::Ref<engine::GameObject> G_HelpMain;
    engine::Ref<engine::GameObject> G_Help1;
    engine::Ref<engine::GameObject> G_Help2;
    engine::Ref<engine::ui::Text> T_HelpText;  // the hint line shown with G_Help2
    bool b_IsHelpActive = false;

    ~PlayAreaUIHandler() override;
    void RetryClick();
    void SkipBtnClick();
    void SettingsBtnClick();
    void HideHelp();
    static void describe(engine::SchemaBuilder<PlayAreaUIHandler>& s);

    void onCreate() override;
};
