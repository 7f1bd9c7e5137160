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

// The small pre-fail pop-up of the sample flow: "You Crashed" with a watch-to-continue offer.
class PreLFPage : public Page<PreLFPage> {
public:
    static PreLFPage* instance;

    engine::Ref<engine::GameObject> PopUp;
    engine::Ref<engine::GameObject> CloseBtn;
    engine::Ref<engine::ui::Text> Desc;
    engine::Ref<engine::GameObject> WatchToContinueBtn;

    PreLFPage() : Page(instance) {}
    void Open();
    void Close();
    void WatchVideoBtnClick();
    static void describe(engine::SchemaBuilder<PreLFPage>& s);
};
