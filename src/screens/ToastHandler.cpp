#include "screens/ToastHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

// Room left above and below the message inside the strip, in reference pixels.
constexpr float kPadding = 34.0f;

}  // namespace

ToastHandler* ToastHandler::Instance = nullptr;

void ToastHandler::describe(engine::SchemaBuilder<ToastHandler>& s) {
    s.field("ToastTxt", &ToastHandler::ToastTxt)
        .field("HideAfter", &ToastHandler::HideAfter)
        .method("ShowToast", &ToastHandler::ShowToast)
        .method("Hide", &ToastHandler::Hide);
}


// The strip grows to hold a message of several lines (an address to open by hand, say).
void ToastHandler::fitHeight() {
    auto* strip = gameObject().getComponent<engine::ui::RectTransform>();
    auto* ui = engine::ui::UiSystem::current();
    if (!strip || !ToastTxt || !ui) return;
    if (baseHeight_ <= 0.0f) baseHeight_ = strip->size.y;
    float textWidth = strip->size.x;
    if (const auto* own = ToastTxt->gameObject().getComponent<engine::ui::RectTransform>()) textWidth += own->size.x;
    float textHeight = 0.0f;
    try {
        const auto image = ui->fonts().render({ToastTxt->font, ToastTxt->text, static_cast<int>(ToastTxt->fontSize),
                                               static_cast<int>(textWidth), engine::ui::HorizontalAlign::Center,
                                               ToastTxt->lineSpacing});
        if (image) textHeight = static_cast<float>(image->height());
    } catch (const engine::ui::FontError&) {
        // The text itself reports the font; the strip keeps its height.
    }
    strip->size.y = std::max(baseHeight_, textHeight + 2.0f * kPadding);
}

void ToastHandler::ShowToast(const std::string& msg) {
    if (ToastTxt) ToastTxt->text = msg;
    fitHeight();
    gameObject().setActive(false);
    gameObject().setActive(true);
    cancelInvoke("Hide");
    invoke("Hide", HideAfter);
}

void ToastHandler::Hide() { gameObject().setActive(false); }
