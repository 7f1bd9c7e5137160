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

// The settings page over the menu or the running level: one switch for sound and music,
// vibration, the balance, the privacy policy and the rate pop-up.
class SettingsPageHandler : public Page<SettingsPageHandler> {
public:
    static SettingsPageHandler* _Instance;

    engine::Ref<engine::GameObject> SettingsObj;
    engine::Ref<engine::GameObject> SoundOnBtn;
    engine::Ref<engine::GameObject> SoundOffBtn;
    engine::Ref<engine::ui::Text> T_TotalCoinsTxt;
    bool IsFromMenu = false;

    SettingsPageHandler() : Page(_Instance) {}
    void Open(bool FromMenu);
    void Close();
    void SoundOnOffClick();
    void VibrationOnOffClick();
    void PrivacyBtnClick();
    void RateBtnClick();
    void SetToggles();
    void SoundOnOff();
    static void describe(engine::SchemaBuilder<SettingsPageHandler>& s);

    void hideOnCreate() override;

private:
    void showSoundSwitch();
};
