/*
 * Turns pointer input into button clicks at the start of a frame, and laid-out nodes into one draw
 * list when the overlay is drawn. The two halves keep separate layouts: beginFrame uses one built
 * from the engine's screen size, while coversScreen and drawOverlay share one built for the render
 * target's size. They meet in the held button, which beginFrame sets and drawOverlay reads for
 * tinting. Rendered texts are cached per component, and drawFrame_, which counts drawings, dates
 * both that cache and the drawing layout.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/TextAlignment.h"
#include "platform/log/Log.h"

namespace engine::ui {
namespace {

// Text pictures not drawn for this many frames are dropped.
constexpr uint64_t kTextIdleFrames = 120;

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Collects quads into the frame's draw list, in runs of one texture.
class QuadBatch {
public:
    explicit QuadBatch(DrawList& list) : list_(list) {}

    // A quad given by its local rectangle and uv rectangle, moved to the screen by `toScreen`.
    void add(const glm::mat3& toScreen, const Rect& r, const Rect& uv, Color color, TextureRef texture) {
        // Callers may pass an invisible colour or a collapsed rectangle, such as an image with a
        // fill of zero, without checking first.
        if (color.a <= 0.0f || r.size().x <= 0.0f || r.size().y <= 0.0f) return;
        auto at = [&](float x, float y) { return glm::vec2(toScreen * glm::vec3(x, y, 1.0f)); };
        const ScreenVertex a{at(r.min.x, r.min.y), {uv.min.x, uv.min.y}, color};
        const ScreenVertex b{at(r.max.x, r.min.y), {uv.max.x, uv.min.y}, color};
        const ScreenVertex c{at(r.max.x, r.max.y), {uv.max.x, uv.max.y}, color};
        const ScreenVertex d{at(r.min.x, r.max.y), {uv.min.x, uv.max.y}, color};
        const ScreenVertex quad[] = {a, b, c, a, c, d};
        list_.add(quad, texture);
    }

    // Untextured triangles already in screen pixels (shapes), opaque over `opaque`.
    void addTriangles(const std::vector<ScreenVertex>& triangles, OpaqueArea opaque = {}) {
        list_.add(triangles, {}, opaque);
    }

private:
    DrawList& list_;
};

// The part of a texture an image shows, in uv (v from the bottom).
Rect spriteUv(const Image& image) {
    const Texture* t = image.texture.get();
    const glm::vec4 s = image.spriteRect;
    // With no usable texture or a sprite rectangle without area, the whole uv square is used,
    // which also avoids dividing by a zero size.
    if (!t || t->width() == 0 || t->height() == 0 || s.z <= 0.0f || s.w <= 0.0f) return {{0, 0}, {1, 1}};
    const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    // spriteRect counts pixels from the top, so v is flipped: in a texture 100 pixels high, y 10
    // and height 20 give v from 0.7 to 0.9.
    return {{s.x / w, 1.0f - (s.y + s.w) / h}, {(s.x + s.z) / w, 1.0f - s.y / h}};
}

// Where drawing starts: at the last opaque picture that covers the whole screen (a page's
// background), since nothing drawn before it would show. `covered` tells whether there is one.
size_t firstVisible(const std::vector<UiNode>& nodes, glm::vec2 screenSize, bool& covered) {
    size_t first = 0;
    covered = false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const UiNode& node = nodes[i];
        const Image* image = node.image;
        // Textures are ruled out whole, since their pixels are not examined here for transparency.
        if (!image || image->texture || image->color.a < 1.0f || image->fillAmount < 1.0f) continue;
        if (node.button && !node.button->interactable) continue;  // tinted see-through
        const glm::mat3& m = node.toScreen;
        // For a turned rectangle, the box around two opposite corners would not tell which pixels
        // are really covered.
        if (m[0][1] != 0.0f || m[1][0] != 0.0f) continue;  // turned
        const glm::vec2 a(m * glm::vec3(node.rect.min, 1.0f)), b(m * glm::vec3(node.rect.max, 1.0f));
        // A mirrored transform can swap the corners, so they are put in order before the
        // comparison.
        const glm::vec2 low = glm::min(a, b), high = glm::max(a, b);
        if (low.x <= 0.0f && low.y <= 0.0f && high.x >= screenSize.x && high.y >= screenSize.y) {
            // The search goes on after a match, because a later node is drawn on top and can hide
            // even more.
            first = i;
            covered = true;
        }
    }
    return first;
}

}  // namespace

UiSystem::UiSystem(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::current() { return Engine::exists() ? Engine::current().system<UiSystem>() : nullptr; }

FontLibrary& UiSystem::fonts() {
    if (!fonts_) fonts_ = std::make_unique<FontLibrary>(assetsDir_);
    return *fonts_;
}

void UiSystem::buildLayout() const {
    const Screen& screen = Engine::current().screen();
    // The size is held at 1 or more, so a screen of no size never gives the layout a zero.
    layout_.build(
        {static_cast<float>(std::max(screen.width(), 1)), static_cast<float>(std::max(screen.height(), 1))});
    layoutStale_ = false;
}

const UiLayout& UiSystem::layout() const {
    if (layoutStale_) buildLayout();
    return layout_;
}

void UiSystem::beginFrame() {
    Engine& engine = Engine::current();
    const Input& input = engine.input();
    // Laid out only for a frame that asks for it: a pointer that goes down, is held or comes up.
    // A headless run that taps now and then (the level checker) lays the UI out for those frames.
    layoutStale_ = true;
    // The branches below read layout_ directly rather than through layout(), so it must be rebuilt
    // before them.
    if (input.pointerDown() || input.pointerHeld() || input.pointerUp()) buildLayout();
    if (input.pointerDown()) {
        const UiNode* node = layout_.hit(input.pointerPosition());
        Button* button = node ? UiLayout::buttonOf(*node) : nullptr;
        // A press on empty space or on a disabled button also clears whatever was held before.
        held_ = button && button->interactable ? Ref<Button>(button) : Ref<Button>();
    }
    if (input.pointerUp()) {
        Button* pressed = held_.get();
        // The hold ends before click() runs, so a click handler that asks for heldButton() no
        // longer finds this one.
        held_.reset();
        const UiNode* node = layout_.hit(input.pointerPosition());
        Button* released = node ? UiLayout::buttonOf(*node) : nullptr;
        // Pressing one button and releasing over another clicks neither, and a button disabled
        // while held does not click.
        if (pressed && pressed == released && pressed->interactable && pressed->isLive()) pressed->click();
    }
}

bool UiSystem::isOverUi(glm::vec2 screenPoint) const { return layout().hit(screenPoint) != nullptr; }

bool pointerOverUi() {
    const UiSystem* ui = UiSystem::current();
    return ui && ui->isOverUi(Engine::current().input().pointerPosition());
}

// Gives the picture of a node's text, rendering it again only when something that shapes it has
// changed. Colour is not compared, since it is applied to the quad at drawing. The result is null
// for an empty text or a font that failed.
const Texture* UiSystem::textImage(const UiNode& node) {
    const Text& text = *node.text;
    if (text.text.empty()) return nullptr;
    // Rendering happens at the size seen on screen: a fontSize of 48 on a canvas scaled by 0.5
    // asks for 24 pixels.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * node.canvasScale)));
    // Zero stands for no wrapping, so a wrapped text in a very narrow rectangle is kept at 1 or
    // more.
    const int wrapWidth =
        text.wrap ? std::max(1, static_cast<int>(std::floor(node.rect.size().x * node.canvasScale))) : 0;
    CachedText& cached = texts_[&text];
    cached.lastFrame = drawFrame_;
    // The map is keyed by address, which a new Text may reuse, so the owner is compared too. Only
    // the horizontal part of the alignment counts: going from UpperLeft to LowerLeft moves the
    // same picture.
    const bool same =
        cached.owner == &text && cached.image && cached.text == text.text && cached.font == text.font &&
        cached.pixelSize == pixelSize && cached.wrapWidth == wrapWidth &&
        horizontalAlignOf(cached.alignment) == horizontalAlignOf(text.alignment) && cached.lineSpacing == text.lineSpacing;
    if (same) return cached.image.get();
    cached.owner = Ref<const Text>(&text);
    cached.text = text.text;
    cached.font = text.font;
    cached.pixelSize = pixelSize;
    cached.wrapWidth = wrapWidth;
    cached.alignment = text.alignment;
    cached.lineSpacing = text.lineSpacing;
    try {
        cached.image = fonts().render(
            {text.font, text.text, pixelSize, wrapWidth, horizontalAlignOf(text.alignment), text.lineSpacing});
    } catch (const FontError& e) {
        // With no image kept, the comparison above fails next time, so rendering is tried again at
        // each drawing; only the message is limited.
        cached.image.reset();
        // Once per font, not once per frame.
        if (std::find(reportedFonts_.begin(), reportedFonts_.end(), text.font) == reportedFonts_.end()) {
            reportedFonts_.push_back(text.font);
            platform::log::error(std::string(e.what()) + " (text on '" + text.gameObject().path() + "')");
        }
    }
    return cached.image.get();
}

void UiSystem::prepareDrawing(const RenderTexture& screen) {
    const glm::ivec2 size(screen.width(), screen.height());
    // coversScreen may run before drawOverlay in one frame, and the second call then reuses the
    // layout. Adding 1 names the drawing to come and keeps the initial 0 from matching.
    if (drawLayoutFrame_ == drawFrame_ + 1 && drawLayoutSize_ == size) return;
    drawLayoutFrame_ = drawFrame_ + 1;
    drawLayoutSize_ = size;
    const glm::vec2 screenSize(static_cast<float>(size.x), static_cast<float>(size.y));
    drawLayout_.build(screenSize);
    firstVisible_ = firstVisible(drawLayout_.nodes(), screenSize, covered_);
}

bool UiSystem::coversScreen(const RenderTexture& screen) {
    prepareDrawing(screen);
    return covered_;
}

void UiSystem::drawOverlay(RenderDevice& device, const RenderTexture& screen) {
    prepareDrawing(screen);
    // This must follow prepareDrawing: counted earlier, the layout made for coversScreen would
    // look out of date and be built twice.
    ++drawFrame_;
    frameList_.clear();
    size_t coverEnd = 0;  // the pieces up to the page background that hides the screen
    {
        QuadBatch batch(frameList_);
        const Button* held = held_.get();
        const std::vector<UiNode>& nodes = drawLayout_.nodes();
        // Texts below the starting node are not asked for, so their pictures grow idle and are
        // dropped in time.
        for (size_t i = firstVisible_; i < nodes.size(); ++i) {
            const UiNode& node = nodes[i];
            const Button* button = node.button;
            const Color tint = button ? button->tint(button == held) : Color::white();
            if (node.panel || node.icon) {
                // The buffer is reused between nodes. The panel's triangles go in first, so an
                // icon on the same node lies over its face.
                shapes_.clear();
                OpaqueArea opaque;
                if (node.panel) drawPanel(*node.panel, node, tint, shapes_, &opaque);
                if (node.icon) drawIcon(*node.icon, node, tint, shapes_);
                batch.addTriangles(shapes_, opaque);
            }
            if (const Image* image = node.image) {
                Rect r = node.rect;
                Rect uv = spriteUv(*image);
                const Texture* t = image->texture.get();
                // The picture is fitted inside the rectangle and centred: a 200 by 100 texture
                // shown whole in a 300 by 100 rectangle has aspect 2, so the width shrinks from
                // 300 to 200.
                if (image->preserveAspect && t && t->width() > 0 && t->height() > 0) {
                    const glm::vec2 uvSize = uv.size();
                    const float aspect = (uvSize.x * static_cast<float>(t->width())) /
                                         (uvSize.y * static_cast<float>(t->height()));
                    glm::vec2 size = r.size();
                    if (size.x / size.y > aspect) size.x = size.y * aspect;
                    else size.y = size.x / aspect;
                    const glm::vec2 c = r.center();
                    r = {c - size * 0.5f, c + size * 0.5f};
                }
                const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
                // Rectangle and uv are cut by the same share, so a partial fill reveals the
                // picture from the left instead of squeezing it. Done after the fitting, the share
                // is of the fitted width.
                r.max.x = r.min.x + r.size().x * fill;
                uv.max.x = uv.min.x + uv.size().x * fill;
                // Read before the background's quad is added, hence the extra one.
                if (covered_ && i == firstVisible_) coverEnd = frameList_.pieces() + 1;
                batch.add(node.toScreen, r, uv, multiply(image->color, tint), {t, nullptr});
            }
            if (const RawImage* raw = node.rawImage) {
                const glm::vec4 u = raw->uvRect;
                batch.add(node.toScreen, node.rect, {{u.x, u.y}, {u.x + u.z, u.y + u.w}},
                          multiply(raw->color, tint),
                          {raw->renderTexture ? nullptr : raw->texture.get(), raw->renderTexture.get()});
            }
            if (node.text) {
                const Texture* image = textImage(node);
                if (!image) continue;
                // The picture is measured in screen pixels, so dividing by the canvas scale brings
                // it back to local units: 240 pixels at scale 2 span 120.
                const glm::vec2 size = glm::vec2(image->width(), image->height()) / node.canvasScale;
                const Rect& r = node.rect;
                glm::vec2 at;
                const HorizontalAlign h = horizontalAlignOf(node.text->alignment);
                at.x = h == HorizontalAlign::Left    ? r.min.x
                       : h == HorizontalAlign::Right ? r.max.x - size.x
                                                     : r.center().x - size.x * 0.5f;
                const int v = verticalPlaceOf(node.text->alignment);
                at.y = v == 2 ? r.max.y - size.y : v == 0 ? r.min.y : r.center().y - size.y * 0.5f;
                // Whole pixels keep the glyphs sharp when the text is neither turned nor scaled.
                const glm::vec2 screenAt = glm::vec2(node.toScreen * glm::vec3(at, 1.0f));
                // The shift is at most half a pixel on each axis: a corner at 100.3 moves by -0.3.
                // It goes into the translation column, so the quad moves without changing size.
                const glm::vec2 snap = glm::round(screenAt) - screenAt;
                glm::mat3 snapped = node.toScreen;
                snapped[2] += glm::vec3(snap, 0.0f);
                // The button tint is left out here, so a label keeps its own colour while its
                // button is held.
                batch.add(snapped, {at, at + size}, {{0, 0}, {1, 1}}, node.text->color, {image, nullptr});
            }
        }
    }
    still_.present(device, screen, frameList_, coverEnd);
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last drawn in frame 10 is kept through frame 130 and dropped in 131; one whose
        // owner reference is empty goes at once.
        if (drawFrame_ - it->second.lastFrame > kTextIdleFrames || !it->second.owner) it = texts_.erase(it);
        else ++it;
    }
}

}  // namespace engine::ui
