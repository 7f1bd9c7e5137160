#pragma once

#include <span>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Schema.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

// Grows its object from nothing each time it is shown.
class ScaleTweenAnim : public engine::Component {
public:
    float AnimTime = 0.5f;
    float AnimDelay = 0.0f;
    glm::vec3 DefaultScaleValue{1.0f};
    int tweenType = 22;
    bool IsAnimOncePerSceneActive = false;
    int Animcount = 0;

    static void describe(engine::SchemaBuilder<ScaleTweenAnim>& s);
    void onEnable() override;
};

// Slides its object in from a distance along one axis each time it is shown.
class MoveTweenAnim : public engine::Component {
public:
    enum class eMOVE_MODE { Up, Down, Left, Right };

    eMOVE_MODE _moveMode = eMOVE_MODE::Up;
    float moveTime = 0.5f;
    float moveDelay = 0.0f;
    float defaultValue = 1000.0f;
    glm::vec3 _InitialPosition{0.0f};
    int tweenType = 22;

    static void describe(engine::SchemaBuilder<MoveTweenAnim>& s);
    void onEnable() override;
};

// Pulses its object's scale while it is shown.
class LoopScaleTweenAnim : public engine::Component {
public:
    float _xx = 1.1f;
    float _yy = 1.1f;
    float _time = 0.5f;
    float _delay = 0.0f;
    int _easetype = 21;
    int _looptype = 2;

    void StartAnim();
    static void describe(engine::SchemaBuilder<LoopScaleTweenAnim>& s);
    void onEnable() override;
};

std::span<const engine::EnumEntry<MoveTweenAnim::eMOVE_MODE>> enumEntries(MoveTweenAnim::eMOVE_MODE);
