#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "pagekit/Page.h"

namespace engine {
template <class T>
class SchemaBuilder;
namespace ui {
class Text;
}
}  // namespace engine

// A short message strip over whatever page is open; it goes by itself after `HideAfter`
// seconds. Showing it again restarts what the toast does when it appears, and its time.
class ToastHandler : public Page<ToastHandler> {
public:
    static ToastHandler* Instance;

    engine::Ref<engine::ui::Text> ToastTxt;
    float HideAfter = 2.0f;

    ToastHandler() : Page(Instance) {}
    void ShowToast(const std::string& msg);
    void Hide();
    static void describe(engine::SchemaBuilder<ToastHandler>& s);

private:
    void fitHeight();
    float baseHeight_ = 0.0f;
};
