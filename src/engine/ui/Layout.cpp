/*
 * Flattens the canvases into a list of nodes in drawing order, each with a matrix to screen pixels
 * and a rectangle in its own units. build() sorts the outermost canvases and addTree() walks each
 * one from parent to child, passing matrix and rectangle down. hit() reads the list backwards to
 * find the top-most element under a point, and buttonOf() climbs from there to a button. Nodes
 * hold plain pointers to objects and components, so the list must be built again once one of these
 * is gone.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

// A T that is not live is passed over, so a later live one on the same object is still found.
template <class T>
T* liveComponent(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* typed = dynamic_cast<T*>(c.get()); typed && typed->isLive()) return typed;
    return nullptr;
}

glm::mat3 translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// Scales first, then turns counter-clockwise (y up): 90 degrees with scale (2, 1) takes the point
// (1, 0) to (0, 2).
glm::mat3 rotateScale(float radians, glm::vec2 scale) {
    const float c = std::cos(radians), s = std::sin(radians);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    return m;
}

// Sort key of a canvas: sorting order, then scene (kept objects on top), then hierarchy position.
struct CanvasOrder {
    int sortingOrder;
    int sceneRank;
    // Sibling indices from the root down, compared element by element: {0, 2} sorts before {1}.
    std::vector<size_t> path;
    const Canvas* canvas;
    bool operator<(const CanvasOrder& o) const {
        if (sortingOrder != o.sortingOrder) return sortingOrder < o.sortingOrder;
        if (sceneRank != o.sceneRank) return sceneRank < o.sceneRank;
        return path < o.path;
    }
};

// Climbs to the root noting the index at each level, then reverses the list: the second child of
// the third root gives {2, 1}.
std::vector<size_t> hierarchyPath(const GameObject& object) {
    std::vector<size_t> path;
    const GameObject* o = &object;
    for (; o->parent(); o = o->parent()) {
        const auto& siblings = o->parent()->children();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == o) path.push_back(i);
    }
    if (const Scene* scene = o->scene()) {
        const auto& roots = scene->roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == o) path.push_back(i);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

// On one axis, a parent from 0 to 1000 with anchors 0 and 1, size -40 and pivot 0.5 gives a size
// of 960, the pivot at 500 and a local range of -480 to 480.
Placement place(const Rect& parent, const RectTransform* rect) {
    if (!rect) {
        const glm::vec2 half = parent.size() * 0.5f;
        return {parent.center(), {-half, half}};
    }
    const glm::vec2 parentSize = parent.size();
    const glm::vec2 anchorLow = parent.min + rect->anchorMin * parentSize;
    const glm::vec2 anchorHigh = parent.min + rect->anchorMax * parentSize;
    // Clamped so that a size more negative than the anchor box is wide gives an empty rectangle,
    // not an inverted one.
    const glm::vec2 size = glm::max(anchorHigh - anchorLow + rect->size, glm::vec2(0.0f));
    const glm::vec2 pivotPosition = glm::mix(anchorLow, anchorHigh, rect->pivot) + rect->anchoredPosition;
    return {pivotPosition, {-rect->pivot * size, (1.0f - rect->pivot) * size}};
}

void UiLayout::build(glm::vec2 screenSize) {
    nodes_.clear();
    std::vector<CanvasOrder> canvases;
    const Scene& persistent = Engine::current().scenes().persistentScene();
    for (const Canvas* canvas : Canvas::live()) {
        const GameObject& object = canvas->gameObject();
        // A canvas inside another is drawn as part of it.
        if (object.parent() && object.parent()->getComponentInParent<Canvas>()) continue;
        canvases.push_back(
            {canvas->sortingOrder, object.scene() == &persistent ? 1 : 0, hierarchyPath(object), canvas});
    }
    std::sort(canvases.begin(), canvases.end());
    for (const CanvasOrder& c : canvases) {
        const float scale = c.canvas->scaleFor(screenSize);
        // A 1920x1080 screen at scale 2 is laid out as 960x540 units; the matrix passed to
        // addTree() scales them back to pixels.
        const Rect screen{{0.0f, 0.0f}, screenSize / scale};
        addTree(c.canvas->gameObject(), *c.canvas, scale, rotateScale(0.0f, {scale, scale}), screen, true);
    }
}

void UiLayout::addTree(GameObject& object, const Canvas& canvas, float scale, const glm::mat3& parentToScreen,
                       const Rect& parentRect, bool isCanvas) {
    UiNode node;
    node.object = &object;
    node.canvas = &canvas;
    node.canvasScale = scale;
    if (isCanvas) {
        // The canvas covers the screen; its own transform does not move it.
        node.toScreen = parentToScreen;
        node.rect = parentRect;
    } else {
        const Placement p = place(parentRect, object.getComponent<RectTransform>());
        const Transform& t = object.transform();
        const glm::vec2 offset(t.localPosition());
        const float turn = glm::radians(t.localEulerAngles().z);
        // Read from the right: scale and turn about the pivot, move the pivot into place, then
        // apply the parent's matrix.
        node.toScreen = parentToScreen * translate(p.pivotPosition + offset) *
                        rotateScale(turn, glm::vec2(t.localScale()));
        node.rect = p.local;
    }
    node.image = liveComponent<Image>(object);
    node.rawImage = liveComponent<RawImage>(object);
    node.text = liveComponent<Text>(object);
    node.button = liveComponent<Button>(object);
    node.panel = liveComponent<Panel>(object);
    node.icon = liveComponent<Icon>(object);
    node.takesPointer = (node.image && node.image->raycastTarget) ||
                        (node.panel && node.panel->raycastTarget) || (node.icon && node.icon->raycastTarget) ||
                        (node.rawImage && node.rawImage->raycastTarget) ||
                        (node.text && node.text->raycastTarget) || node.button;
    const glm::mat3 toScreen = node.toScreen;
    const Rect rect = node.rect;
    // Added before its children, so that they are drawn over it and hit first.
    nodes_.push_back(node);
    // Skipping a child leaves out its whole subtree.
    for (const auto& child : object.children())
        if (child->activeSelf() && !child->destroyPending())
            addTree(*child, canvas, scale, toScreen, rect, false);
}

// The result points into nodes_, so it must not be kept past the next build().
const UiNode* UiLayout::hit(glm::vec2 screenPoint) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!it->takesPointer) continue;
        // A collapsed element (scaled to nothing, as a pop-up before it opens) takes nothing.
        if (std::abs(glm::determinant(it->toScreen)) < 1e-8f) continue;
        // Testing in local units keeps the check right for turned and scaled elements.
        const glm::vec3 local = glm::inverse(it->toScreen) * glm::vec3(screenPoint, 1.0f);
        if (it->rect.contains(glm::vec2(local))) return &*it;
    }
    return nullptr;
}

Button* UiLayout::buttonOf(const UiNode& node) {
    const GameObject* canvasObject = &node.canvas->gameObject();
    for (const GameObject* o = node.object; o; o = o->parent()) {
        if (Button* b = liveComponent<Button>(*o)) return b;
        // The canvas object itself has been tried by now; buttons above it do not count.
        if (o == canvasObject) break;
    }
    return nullptr;
}

}  // namespace engine::ui
