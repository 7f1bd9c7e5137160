#pragma once

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// How a text's anchor places its lines: left, centred or right within the rectangle...
HorizontalAlign horizontalAlignOf(TextAnchor anchor);
// ...and its block: 0 at the bottom, 1 in the middle, 2 at the top.
int verticalPlaceOf(TextAnchor anchor);

}  // namespace engine::ui
