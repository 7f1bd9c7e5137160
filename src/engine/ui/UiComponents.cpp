#include "engine/core/SchemaBuilder.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

namespace engine::ui {

void Text::describe(SchemaBuilder<Text>& s) {
    s.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
}

void Image::describe(SchemaBuilder<Image>& s) {
    s.field("color", &Image::color).field("texture", &Image::texture).field("fillAmount", &Image::fillAmount);
}

void registerComponents() {
    registerComponent<Text>("Text");
    registerComponent<Image>("Image");
}

}  // namespace engine::ui
