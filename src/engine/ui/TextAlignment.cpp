/*
 * Splits a nine-way text anchor into two independent axes, so drawing code can place the lines
 * across the rectangle and the block up and down it separately; whatever a switch does not list
 * falls to the centre or the middle.
 */
#include "engine/ui/TextAlignment.h"

namespace engine::ui {

HorizontalAlign horizontalAlignOf(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft: return HorizontalAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight: return HorizontalAlign::Right;
        default: return HorizontalAlign::Center;
    }
}

int verticalPlaceOf(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight: return 2;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight: return 0;
        default: return 1;
    }
}

}  // namespace engine::ui
