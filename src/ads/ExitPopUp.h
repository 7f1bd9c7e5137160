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

// The exit confirmation of the back key: with the promotion image when one has arrived, plain
// otherwise. The back key opens it and closes it again. Its own object stays shown so that it
// keeps watching the key.
class ExitPopUp : public Page<ExitPopUp> {
public:
    static ExitPopUp* instance;

    engine::Ref<engine::GameObject> PopUp_WithAd;
    engine::Ref<engine::GameObject> PopUp_NoAd;
    bool isNativeExtiOpened = false;
    engine::Ref<engine::ui::RawImage> ExitAdImg;

    ExitPopUp() : Page(instance) {}
    void NoClick();
    void YesClick();
    // Puts the downloaded exit image into the pop-up (when ads are on).
    void SetExitAdTexture();
    void ExitAdClick();

    static void describe(engine::SchemaBuilder<ExitPopUp>& s);

protected:
    void hideOnCreate() override;
    void onUpdate() override;
};
