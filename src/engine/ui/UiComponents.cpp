/*
 * Describes the UI components' fields to the schema under string names, registers the component
 * types by name, and holds the small runtime parts of Canvas and Button. A Canvas puts itself on a
 * shared live list while enabled and turns a screen size into a scale factor. A Button runs its
 * bound calls and then its listeners when clicked, and picks the colour its pictures are
 * multiplied by. registerComponents has to run before these type names can be looked up.
 */
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/render/LiveList.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FollowWorldObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "platform/log/Log.h"

namespace engine::ui {
namespace {

// The strings are the spellings of each mode outside C++, independent of the enumerators' own
// names, so renaming an enumerator does not change them.
constexpr EnumEntry<ScaleMode> kScaleModes[] = {
    {"Fit", ScaleMode::Fit}, {"MatchHeight", ScaleMode::MatchHeight}, {"MatchWidth", ScaleMode::MatchWidth}};

constexpr EnumEntry<TextAnchor> kAnchors[] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

}  // namespace

// The unnamed argument only selects the overload by enum type; its value is ignored. The span
// points at a constexpr table of static lifetime, so it may be kept.
std::span<const EnumEntry<ScaleMode>> enumEntries(ScaleMode) { return kScaleModes; }
std::span<const EnumEntry<TextAnchor>> enumEntries(TextAnchor) { return kAnchors; }

void Text::describe(SchemaBuilder<Text>& s) {
    s.field("text", &Text::text)
        .field("color", &Text::color)
        .field("fontSize", &Text::fontSize)
        .field("font", &Text::font)
        .field("alignment", &Text::alignment)
        .field("lineSpacing", &Text::lineSpacing)
        .field("wrap", &Text::wrap)
        .field("raycastTarget", &Text::raycastTarget);
}

void Image::describe(SchemaBuilder<Image>& s) {
    s.field("color", &Image::color)
        .field("texture", &Image::texture)
        .field("fillAmount", &Image::fillAmount)
        .field("spriteRect", &Image::spriteRect)
        .field("preserveAspect", &Image::preserveAspect)
        .field("raycastTarget", &Image::raycastTarget);
}

// The renderTexture that UiSystem::drawOverlay prefers over texture is not described here, so this
// schema gives no name to it.
void RawImage::describe(SchemaBuilder<RawImage>& s) {
    s.field("color", &RawImage::color)
        .field("texture", &RawImage::texture)
        .field("uvRect", &RawImage::uvRect)
        .field("raycastTarget", &RawImage::raycastTarget);
}

void RectTransform::describe(SchemaBuilder<RectTransform>& s) {
    s.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("size", &RectTransform::size);
}

void Canvas::describe(SchemaBuilder<Canvas>& s) {
    s.field("referenceResolution", &Canvas::referenceResolution)
        .field("scaleMode", &Canvas::scaleMode)
        .field("sortingOrder", &Canvas::sortingOrder);
}

const std::vector<Canvas*>& Canvas::live() { return LiveList<Canvas>::items(); }
// Also removes here, so a canvas destroyed without onDisable leaves no dangling pointer in the
// list that live() returns.
Canvas::~Canvas() { LiveList<Canvas>::remove(this); }
void Canvas::onEnable() { LiveList<Canvas>::add(this); }
void Canvas::onDisable() { LiveList<Canvas>::remove(this); }

// Screen pixels per canvas unit. With a 1920x1080 reference and a 1280x1080 screen the ratios are
// 0.667 and 1.0: MatchHeight gives 1.0, while MatchWidth and Fit give 0.667.
float Canvas::scaleFor(glm::vec2 screen) const {
    // Both sizes are raised to at least 1 per axis, so an unset reference cannot divide by zero
    // and an empty screen cannot give a scale of zero.
    const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1.0f));
    const glm::vec2 ratio = glm::max(screen, glm::vec2(1.0f)) / reference;
    switch (scaleMode) {
        case ScaleMode::MatchHeight: return ratio.y;
        case ScaleMode::MatchWidth: return ratio.x;
        case ScaleMode::Fit: break;
    }
    // The smaller ratio keeps the whole reference area on screen along both axes.
    return std::min(ratio.x, ratio.y);
}

void Button::describe(SchemaBuilder<Button>& s) {
    s.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .method("click", &Button::click);
}

// Runs the onClick calls in order, then the listeners. It does not look at interactable;
// UiSystem::beginFrame checks that before calling.
void Button::click() {
    // Copies, so a handler that changes the bindings (or destroys the button) does not pull the
    // list from under the loop.
    const std::vector<MethodCall> calls = onClick;
    const std::vector<std::function<void()>> listeners = listeners_;
    // Read before the loops because a handler may destroy the button, after which gameObject()
    // could not be asked for the error messages.
    const std::string where = gameObject().path();
    for (const MethodCall& call : calls) {
        try {
            call();
        } catch (const FatalError&) {
            // Caught ahead of std::exception so that a fatal error leaves click() at once,
            // skipping the remaining calls. Other standard exceptions are logged and the loop goes
            // on, so one broken handler does not silence the rest.
            throw;
        } catch (const std::exception& e) {
            platform::log::error("the click of '" + where + "' calling " + call.method +
                                 " failed: " + e.what());
        }
    }
    for (const auto& listener : listeners) {
        try {
            listener();
        } catch (const FatalError&) {
            throw;
        } catch (const std::exception& e) {
            platform::log::error("a click listener of '" + where + "' failed: " + e.what());
        }
    }
}

// Disabled wins over held. White is the neutral result, since drawOverlay multiplies it into the
// picture's colour.
Color Button::tint(bool held) const {
    if (!interactable) return disabledColor;
    return held ? pressedColor : Color::white();
}

void registerComponents() {
    registerComponent<Canvas>("Canvas");
    registerComponent<RectTransform>("RectTransform");
    registerComponent<Text>("Text");
    registerComponent<Image>("Image");
    registerComponent<RawImage>("RawImage");
    registerComponent<Button>("Button");
    registerComponent<Panel>("Panel");
    registerComponent<Icon>("Icon");
    registerComponent<FollowWorldObject>("FollowWorldObject");
    registerComponent<FrameRateWhileShown>("FrameRateWhileShown");
}

}  // namespace engine::ui
