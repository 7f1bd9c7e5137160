/*
 * Lists the fields of the shape and helper components for the schema under their names in data,
 * and holds the run-time behaviour of two of them. follow() converts a world position to canvas
 * units and writes it into the element's RectTransform, from which the layout then places the
 * element. FrameRateWhileShown sets the application's idle frame rate when enabled and gives it
 * back when disabled.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FollowWorldObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"

namespace engine::ui {
namespace {

// Ties each shape to its name in data; a new IconShape needs an entry here as well as a case in
// paintIcon().
constexpr EnumEntry<IconShape> kIconShapes[] = {
    {"Star", IconShape::Star},         {"Coin", IconShape::Coin},         {"Retry", IconShape::Retry},
    {"Skip", IconShape::Skip},         {"Next", IconShape::Next},         {"Settings", IconShape::Settings},
    {"Sound", IconShape::Sound},       {"SoundOff", IconShape::SoundOff}, {"Music", IconShape::Music},
    {"Vibration", IconShape::Vibration}, {"Hand", IconShape::Hand},       {"Home", IconShape::Home},
    {"Close", IconShape::Close},       {"Play", IconShape::Play}};

// The search starts at the object itself and gives the nearest canvas, or null when there is none.
const Canvas* canvasAbove(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const Canvas* canvas = o->getComponent<Canvas>()) return canvas;
    return nullptr;
}

}  // namespace

// The unnamed argument only selects the overload by its type; the span stays valid because the
// table is static.
std::span<const EnumEntry<IconShape>> enumEntries(IconShape) { return kIconShapes; }

void Panel::describe(SchemaBuilder<Panel>& s) {
    s.field("color", &Panel::color)
        .field("cornerRadius", &Panel::cornerRadius)
        .field("shadowColor", &Panel::shadowColor)
        .field("shadowOffset", &Panel::shadowOffset)
        .field("shadowBlur", &Panel::shadowBlur)
        .field("edgeColor", &Panel::edgeColor)
        .field("edgeWidth", &Panel::edgeWidth)
        .field("depth", &Panel::depth)
        .field("sheen", &Panel::sheen)
        .field("raycastTarget", &Panel::raycastTarget);
}

void Icon::describe(SchemaBuilder<Icon>& s) {
    s.field("shape", &Icon::shape)
        .field("color", &Icon::color)
        .field("outlineColor", &Icon::outlineColor)
        .field("outlineWidth", &Icon::outlineWidth)
        .field("shadowColor", &Icon::shadowColor)
        .field("shadowOffset", &Icon::shadowOffset)
        .field("raycastTarget", &Icon::raycastTarget);
}

void FollowWorldObject::describe(SchemaBuilder<FollowWorldObject>& s) {
    s.field("target", &FollowWorldObject::target)
        .field("targetPath", &FollowWorldObject::targetPath)
        .field("offset", &FollowWorldObject::offset);
}

// When the target, main camera, canvas or RectTransform is missing, the element stays where it was
// last put.
void FollowWorldObject::follow() {
    // The path is looked up only while `target` is empty; a failed lookup is tried again on the
    // next call, and a found object is kept in `target`.
    if (!target && !targetPath.empty())
        if (GameObject* found = Engine::current().find(targetPath)) target = Ref<GameObject>(found);
    const GameObject* followed = target.get();
    const Camera* camera = Camera::main();
    const Canvas* canvas = canvasAbove(gameObject());
    RectTransform* rect = gameObject().getComponent<RectTransform>();
    if (!followed || !camera || !canvas || !rect) return;
    const Screen& screen = Engine::current().screen();
    const glm::vec2 size(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    const glm::vec3 point = camera->worldToScreenPoint(followed->transform().position());
    const float scale = canvas->scaleFor(size);
    // Anchored at the parent's lower left corner, anchoredPosition counts from there. Dividing by
    // the scale turns screen pixels into reference pixels: at scale 2 the point (600, 400) becomes
    // (300, 200), and `offset` is then added in reference pixels.
    rect->setAnchor({0.0f, 0.0f});
    rect->anchoredPosition = glm::vec2(point) / scale + offset;
}

void FrameRateWhileShown::describe(SchemaBuilder<FrameRateWhileShown>& s) {
    s.field("framesPerSecond", &FrameRateWhileShown::framesPerSecond);
}

void FrameRateWhileShown::onEnable() { Engine::current().application().setIdleFrameRate(framesPerSecond); }

void FrameRateWhileShown::onDisable() {
    // Reset only if the rate is still the one set here, so a different rate set in the meantime is
    // kept.
    if (Engine::current().application().idleFrameRate() == framesPerSecond)
        Engine::current().application().setIdleFrameRate(0);
}

}  // namespace engine::ui
