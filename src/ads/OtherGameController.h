#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class SchemaBuilder;
namespace ui {
class Image;
}
}  // namespace engine

// The more-games tile: each time it is shown it shows the next promoted game (the place in the
// list is kept across runs) and a tap opens that game's store link.
class OtherGameController : public engine::Component {
public:
    engine::Ref<engine::ui::Image> OtherGameImage;
    int OtherGameIndex = 0;

    void Close();
    void MGBtnClick();

    static void describe(engine::SchemaBuilder<OtherGameController>& s);

protected:
    void onEnable() override;
};
