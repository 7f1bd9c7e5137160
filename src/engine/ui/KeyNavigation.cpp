#include "engine/ui/KeyNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

// A scene target's highlight, as a share of the screen's height: about a fingertip.
constexpr float kSceneTargetSize = 0.085f;
// A held drag moves the pointer by this share of the screen's height a second.
constexpr float kDragSpeed = 0.4f;
// Smaller than this (a button that pops in from nothing) cannot be pointed at yet.
constexpr float kSmallestButton = 4.0f;
// How much a target off to the side counts against it, next to its distance the way a key goes:
// a row of two buttons just below is reached before the one straight below it, farther down.
constexpr float kAsideWeight = 1.0f;
// A held arrow moves the highlight again after the first of these and then at every second.
constexpr double kRepeatDelay = 0.45;
constexpr double kRepeatEvery = 0.16;

glm::vec2 unit(KeyNavigation::Direction d) {
    switch (d) {
        case KeyNavigation::Direction::Left:
            return {-1.0f, 0.0f};
        case KeyNavigation::Direction::Right:
            return {1.0f, 0.0f};
        case KeyNavigation::Direction::Up:
            return {0.0f, 1.0f};
        case KeyNavigation::Direction::Down:
            return {0.0f, -1.0f};
    }
    return {0.0f, 0.0f};
}

Rect screenRectOf(const UiNode& node) {
    Rect out{glm::vec2(std::numeric_limits<float>::max()),
             glm::vec2(std::numeric_limits<float>::lowest())};
    for (const glm::vec2 corner :
         {node.rect.min, node.rect.max, glm::vec2(node.rect.min.x, node.rect.max.y),
          glm::vec2(node.rect.max.x, node.rect.min.y)}) {
        const glm::vec2 p(node.toScreen * glm::vec3(corner, 1.0f));
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

}  // namespace

NavigationTarget::~NavigationTarget() {
    if (KeyNavigation* nav = KeyNavigation::current()) nav->remove(*this);
}

KeyNavigation::KeyNavigation() = default;
KeyNavigation::~KeyNavigation() = default;

KeyNavigation* KeyNavigation::current() {
    return Engine::exists() ? Engine::current().system<KeyNavigation>() : nullptr;
}

void KeyNavigation::add(NavigationTarget& target) {
    if (std::find(scene_.begin(), scene_.end(), &target) == scene_.end()) scene_.push_back(&target);
}

void KeyNavigation::remove(NavigationTarget& target) {
    std::erase(scene_, &target);
    if (sceneTarget_ == &target) {
        // What it held cannot be let go of any more; the pointer is let up where it is.
        if (holding_) letGo();
        sceneTarget_ = nullptr;
    }
}

std::vector<KeyNavigation::Target> KeyNavigation::targets() const {
    std::vector<Target> out;
    const UiSystem* ui = UiSystem::current();
    if (ui) {
        const UiLayout& layout = ui->layout();
        for (const UiNode& node : layout.nodes()) {
            Button* button = node.button;
            if (!button || !button->interactable || !button->isLive()) continue;
            const Rect rect = screenRectOf(node);
            if (rect.size().x < kSmallestButton || rect.size().y < kSmallestButton) continue;
            // Only what a finger at its middle would press: not a button under a page.
            const UiNode* top = layout.hit(rect.center());
            if (!top || UiLayout::buttonOf(*top) != button) continue;
            if (std::any_of(out.begin(), out.end(),
                            [&](const Target& t) { return t.button.get() == button; }))
                continue;
            out.push_back({rect, Ref<Button>(button), nullptr, false});
        }
    }
    const Screen& screen = Engine::current().screen();
    const float side = kSceneTargetSize * static_cast<float>(screen.height());
    for (NavigationTarget* target : scene_) {
        const auto point = target->navigationPoint();
        if (!point || point->x < 0.0f || point->y < 0.0f ||
            point->x > static_cast<float>(screen.width()) ||
            point->y > static_cast<float>(screen.height()))
            continue;
        if (ui && ui->isOverUi(*point)) continue;  // a page covers it
        out.push_back(
            {{*point - side * 0.5f, *point + side * 0.5f}, {}, target, target->navigationDrags()});
    }
    return out;
}

std::optional<size_t> KeyNavigation::find(const std::vector<Target>& list) const {
    for (size_t i = 0; i < list.size(); ++i) {
        if (sceneTarget_ && list[i].scene == sceneTarget_) return i;
        if (!sceneTarget_ && button_ && list[i].button.get() == button_.get()) return i;
    }
    return std::nullopt;
}

std::optional<KeyNavigation::Target> KeyNavigation::highlighted() const {
    if (!shown_) return std::nullopt;
    const std::vector<Target> list = targets();
    const auto at = find(list);
    if (!at) return std::nullopt;
    return list[*at];
}

size_t KeyNavigation::step(const std::vector<Target>& targets, size_t from, Direction direction) {
    const glm::vec2 d = unit(direction);
    const glm::vec2 origin = targets[from].center();
    size_t best = from;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < targets.size(); ++i) {
        if (i == from) continue;
        const glm::vec2 v = targets[i].center() - origin;
        const float along = glm::dot(v, d);
        if (along <= 1.0f) continue;
        const float aside = std::abs(v.x * d.y - v.y * d.x);
        const float score = along + kAsideWeight * aside;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

void KeyNavigation::highlight(const Target& target) {
    shown_ = true;
    button_ = target.button;
    sceneTarget_ = target.scene;
}

void KeyNavigation::press(const Target& target) {
    if (Button* button = target.button.get()) {
        button->click();
        return;
    }
    Input& input = Engine::current().input();
    const glm::vec2 at = target.center();
    ownPointer_ = at;
    if (!target.drags) {
        input.pushPointerDown(at);
        input.pushPointerUp(at);
        return;
    }
    input.pushPointerDown(at);
    holding_ = true;
    dragAt_ = at;
}

void KeyNavigation::letGo() {
    Engine::current().input().pushPointerUp(dragAt_);
    ownPointer_ = dragAt_;
    holding_ = false;
}

bool KeyNavigation::playerPointed() {
    const Input& input = Engine::current().input();
    const glm::vec2 at = input.pointerPosition();
    const bool activity = input.pointerDown() || input.pointerUp() || at != lastPointer_;
    lastPointer_ = at;
    return activity && (!ownPointer_ || at != *ownPointer_);
}

void KeyNavigation::beginFrame() {
    Engine& engine = Engine::current();
    Input& input = engine.input();
    if (playerPointed()) {
        // A mouse or a finger is at work: the highlight is not for them.
        if (holding_) holding_ = false;  // their own touch ends what was held
        shown_ = false;
        return;
    }
    const std::pair<Key, Direction> arrows[] = {{Key::Left, Direction::Left},
                                                {Key::Right, Direction::Right},
                                                {Key::Up, Direction::Up},
                                                {Key::Down, Direction::Down}};
    const double now = engine.clock().runTime();
    const double elapsed = now - lastTime_;
    lastTime_ = now;
    if (holding_) {
        // A page over what is held (the level won under the finger) lets it go.
        const std::vector<Target> list = targets();
        if (!find(list)) {
            letGo();
            return;
        }
        glm::vec2 way(0.0f);
        for (const auto& [key, direction] : arrows)
            if (input.keyHeld(key)) way += unit(direction);
        if (way != glm::vec2(0.0f)) {
            dragAt_ += way * kDragSpeed * static_cast<float>(engine.screen().height()) *
                       engine.clock().deltaTime();
            input.pushPointerMove(dragAt_);
            ownPointer_ = dragAt_;
        }
        if (input.keyDown(Key::Confirm)) letGo();
        return;
    }
    const bool confirm = input.keyDown(Key::Confirm);
    std::optional<Direction> move;
    for (const auto& [key, direction] : arrows)
        if (input.keyDown(key)) move = direction;
    if (move) {
        repeatWay_ = move;
        heldFor_ = 0.0;
    } else if (repeatWay_ && input.keyHeld(arrows[static_cast<size_t>(*repeatWay_)].first)) {
        heldFor_ += elapsed;
        if (heldFor_ >= kRepeatDelay) {
            heldFor_ -= kRepeatEvery;
            move = repeatWay_;
        }
    } else {
        repeatWay_.reset();
    }
    if (!confirm && !move && !shown_) return;

    const std::vector<Target> list = targets();
    if (list.empty()) return;
    auto at = find(list);
    if (!shown_ || !at) {
        // The first key shows where the highlight is, without acting: it starts on what is
        // nearest the middle of the screen (a level's pins, a page's main button). A highlight
        // whose target went (a page closed) moves there too.
        const glm::vec2 middle(static_cast<float>(engine.screen().width()) * 0.5f,
                               static_cast<float>(engine.screen().height()) * 0.5f);
        size_t nearest = 0;
        for (size_t i = 1; i < list.size(); ++i)
            if (glm::distance(list[i].center(), middle) <
                glm::distance(list[nearest].center(), middle))
                nearest = i;
        highlight(list[nearest]);
        return;
    }
    if (move) {
        highlight(list[step(list, *at, *move)]);
        return;
    }
    if (confirm) press(list[*at]);
}

void KeyNavigation::drawOverlay(RenderDevice& device, const RenderTexture&) {
    if (!shown_) return;
    const auto target = highlighted();
    if (!target) return;
    Engine& engine = Engine::current();
    const float scale = static_cast<float>(std::max(engine.screen().height(), 1)) / 1920.0f;
    Rect rect = target->rect;
    if (holding_) rect = {dragAt_ - rect.size() * 0.5f, dragAt_ + rect.size() * 0.5f};
    // A button as large as the screen (the menu's "tap anywhere") is ringed inside its edge.
    const glm::vec2 screenSize(static_cast<float>(engine.screen().width()),
                               static_cast<float>(engine.screen().height()));
    const float margin = 50.0f * scale;
    rect = {glm::max(rect.min, glm::vec2(margin)), glm::min(rect.max, screenSize - margin)};
    // A ring in the stars' yellow (the held one in the buttons' green) that breathes a little,
    // on a dark ring so it reads over light and dark alike.
    const float breathe =
        6.0f + 6.0f * static_cast<float>(std::sin(engine.clock().runTime() * 5.0));
    UiNode node;
    node.canvasScale = scale;
    node.toScreen = glm::mat3(scale, 0.0f, 0.0f, 0.0f, scale, 0.0f, 0.0f, 0.0f, 1.0f);
    node.rect = {rect.min / scale - 14.0f - breathe, rect.max / scale + 14.0f + breathe};
    Panel ring;
    ring.color = Color::clear();
    ring.shadowColor = Color::clear();
    ring.cornerRadius = 36.0f;
    ring.edgeColor = {0.1f, 0.06f, 0.2f, 0.55f};
    ring.edgeWidth = 18.0f;
    shapes_.clear();
    drawPanel(ring, node, Color::white(), shapes_);
    node.rect = {node.rect.min + 4.0f, node.rect.max - 4.0f};
    ring.edgeColor = holding_ ? Color{0.29f, 0.84f, 0.43f, 1.0f} : Color{1.0f, 0.82f, 0.25f, 1.0f};
    ring.edgeWidth = 10.0f;
    ring.cornerRadius = 32.0f;
    drawPanel(ring, node, Color::white(), shapes_);
    device.drawScreenTriangles(shapes_, {});
}

}  // namespace engine::ui
