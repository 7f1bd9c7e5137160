/*
 * Plays entry and pulse animations on whatever object carries the component, starting each time
 * the object is enabled. Each one first stops old tweens and restores a known scale or position,
 * so hiding and showing an object midway does not build up errors. Timing, distance and easing
 * come from scene fields, and the easing and loop codes are checked by the validators in the
 * describe methods.
 */
#include "screens/popin/PopInAnimations.h"

#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace {
using MM = MoveTweenAnim::eMOVE_MODE;
// These are the names by which a scene file chooses a move mode.
constexpr engine::EnumEntry<MM> kModes[] = {{"Up", MM::Up}, {"Down", MM::Down}, {"Left", MM::Left}, {"Right", MM::Right}};

// Both ends are allowed: with a last code of 32, 0 and 32 pass while -1 and 33 throw. The message
// names the field and the bad value.
void requireCode(int code, int last, const char* what) {
    if (code < 0 || code > last)
        throw engine::FieldError(std::string(what) + " must be a code from 0 to " + std::to_string(last) + ", not " +
                                 std::to_string(code));
}
}  // namespace

// The argument only selects this overload by its type; its value is not used.
std::span<const engine::EnumEntry<MoveTweenAnim::eMOVE_MODE>> enumEntries(MoveTweenAnim::eMOVE_MODE) { return kModes; }

void ScaleTweenAnim::describe(engine::SchemaBuilder<ScaleTweenAnim>& s) {
    s.field("AnimTime", &ScaleTweenAnim::AnimTime)
        .field("AnimDelay", &ScaleTweenAnim::AnimDelay)
        .field("DefaultScaleValue", &ScaleTweenAnim::DefaultScaleValue)
        .field("tweenType", &ScaleTweenAnim::tweenType)
        .field("IsAnimOncePerSceneActive", &ScaleTweenAnim::IsAnimOncePerSceneActive)
        .validate([](const ScaleTweenAnim& a) { requireCode(a.tweenType, 32, "tweenType"); });
}

void ScaleTweenAnim::onEnable() {
    // The count belongs to this component, so a freshly created one plays again.
    if (IsAnimOncePerSceneActive && Animcount > 0) return;
    engine::GameObject& object = gameObject();
    engine::tween::stopAll(object);
    // The full scale is set first because scaleFrom grows the object from (0, 0, z) to the scale
    // it has now.
    object.transform().setLocalScale(DefaultScaleValue);
    engine::TweenOptions options;
    options.time = AnimTime;
    options.delay = AnimDelay;
    options.isLocal = true;
    options.ease = tweenType;
    engine::tween::scaleFrom(object, {0.0f, 0.0f, DefaultScaleValue.z}, options);
    ++Animcount;
}

void MoveTweenAnim::describe(engine::SchemaBuilder<MoveTweenAnim>& s) {
    s.field("_moveMode", &MoveTweenAnim::_moveMode)
        .field("moveTime", &MoveTweenAnim::moveTime)
        .field("moveDelay", &MoveTweenAnim::moveDelay)
        .field("defaultValue", &MoveTweenAnim::defaultValue)
        .field("tweenType", &MoveTweenAnim::tweenType)
        .validate([](const MoveTweenAnim& a) { requireCode(a.tweenType, 32, "tweenType"); });
}

void MoveTweenAnim::onEnable() {
    engine::GameObject& object = gameObject();
    engine::Transform& t = object.transform();
    // Zero means that no position has been recorded yet. Later runs keep the first recorded place
    // instead of reading one from the middle of a slide.
    if (_InitialPosition == glm::vec3(0.0f)) _InitialPosition = t.localPosition();
    engine::tween::stopAll(object);
    // A stopped slide can leave the object off its place, and the start point below is worked out
    // from where it stands.
    t.setLocalPosition(_InitialPosition);
    // A UI element moves in its parent's space; anything else in the world's.
    const bool local = object.getComponent<engine::ui::RectTransform>() != nullptr;
    const glm::vec3 world = t.position();
    glm::vec3 start = local ? t.localPosition() : world;
    // The mode names the side the object comes from, not the way it moves. A non-UI object at (2,
    // 5, 0) with mode Up and distance 1000 starts at (2, 1005, 0) and slides down.
    switch (_moveMode) {
        case MM::Up: start.y = world.y + defaultValue; break;
        case MM::Down: start.y = world.y - defaultValue; break;
        case MM::Left: start.x = world.x - defaultValue; break;
        case MM::Right: start.x = world.x + defaultValue; break;
        // An unknown mode leaves the object at rest with no tween.
        default: return;
    }
    engine::TweenOptions options;
    options.time = moveTime;
    options.delay = moveDelay;
    options.isLocal = local;
    options.ease = tweenType;
    engine::tween::moveFrom(object, start, options);
}

void LoopScaleTweenAnim::describe(engine::SchemaBuilder<LoopScaleTweenAnim>& s) {
    s.field("_xx", &LoopScaleTweenAnim::_xx)
        .field("_yy", &LoopScaleTweenAnim::_yy)
        .field("_time", &LoopScaleTweenAnim::_time)
        .field("_delay", &LoopScaleTweenAnim::_delay)
        .field("_easetype", &LoopScaleTweenAnim::_easetype)
        .field("_looptype", &LoopScaleTweenAnim::_looptype)
        .method("StartAnim", &LoopScaleTweenAnim::StartAnim)
        .validate([](const LoopScaleTweenAnim& a) {
            requireCode(a._easetype, 32, "_easetype");
            requireCode(a._looptype, 2, "_looptype");
        });
}

void LoopScaleTweenAnim::onEnable() {
    // Without this, hiding and showing the object within the delay would leave an earlier start
    // pending beside the new one.
    cancelInvoke("StartAnim");
    transform().setLocalScale(glm::vec3(1.0f));
    // The delay is spent here, before the tween exists, so it is not part of the repeating loop.
    invoke("StartAnim", _delay);
}

void LoopScaleTweenAnim::StartAnim() {
    engine::GameObject& object = gameObject();
    engine::tween::stopAll(object);
    // The pulse runs between this scale and the target, by default 1 and 1.1 in width and height.
    // Starting from a half-finished pulse would shift that range.
    object.transform().setLocalScale(glm::vec3(1.0f));
    engine::TweenOptions options;
    options.time = _time;
    options.ease = _easetype;
    options.loop = _looptype;
    options.isLocal = true;
    engine::tween::scaleTo(object, {_xx, _yy, 1.0f}, options);
}
