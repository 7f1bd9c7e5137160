#include "game/effects/LevelDressing.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "game/level/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/liquid/WaterCreator.h"
#include "game/pins/PinPuller.h"
#include "game/pins/PinPullerType2.h"

namespace {

using engine::GameObject;
using engine::PrimitiveMesh;

std::shared_ptr<engine::Material> material(const char* name) {
    return engine::Engine::current().resources().load<engine::Material>(std::string("materials/") + name);
}

// A shape under `parent` of `size` world units, at `offset` world units from the parent's
// origin along the parent's own axes, turned by `degrees` about the view axis. Sizes are
// divided by the parent's scale so a knob on a long thin pin stays round.
GameObject& addShape(GameObject& parent, const char* name, PrimitiveMesh mesh, const char* materialName,
                     glm::vec3 size, glm::vec3 offset, float degrees = 0.0f) {
    GameObject& shape = engine::Engine::current().createObject(name, &parent);
    const glm::vec3 parentScale = glm::max(glm::abs(parent.transform().lossyScale()), glm::vec3(1e-4f));
    shape.transform().setLocalPosition(offset / parentScale);
    shape.transform().setLocalEulerAngles({0, 0, degrees});
    shape.transform().setLocalScale(size / parentScale);
    auto& renderer = shape.addComponent<engine::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.material = material(materialName);
    return shape;
}

// A shape placed in the world, under `parent` (which does not move while the level plays).
GameObject& addWorldShape(GameObject& parent, const char* name, PrimitiveMesh mesh, const char* materialName,
                          glm::vec3 size, glm::vec3 position, float degrees) {
    GameObject& shape = engine::Engine::current().createObject(name, &parent);
    shape.transform().setPosition(position);
    shape.transform().setEulerAngles({0, 0, degrees});
    const glm::vec3 parentScale = glm::max(glm::abs(parent.transform().lossyScale()), glm::vec3(1e-4f));
    shape.transform().setLocalScale(size / parentScale);
    auto& renderer = shape.addComponent<engine::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.material = material(materialName);
    return shape;
}

float degreesOf(glm::vec2 direction) { return glm::degrees(std::atan2(direction.y, direction.x)); }

// The point of the body's outline in a direction: the middle of the face that looks that way.
glm::vec3 faceToward(const GameObject& body, glm::vec3 worldDirection) {
    const glm::vec3 local = glm::inverse(body.transform().rotation()) * worldDirection;
    const glm::vec3 size = glm::abs(body.transform().lossyScale());
    glm::vec3 offset(0.0f);
    if (std::abs(local.x) * size.y >= std::abs(local.y) * size.x) offset.x = std::copysign(0.5f * size.x, local.x);
    else offset.y = std::copysign(0.5f * size.y, local.y);
    return offset;
}

// A pin to tap: a round knob on the end it slides out to, to grab it by.
void dressTappedPin(GameObject& body, glm::vec3 towards) {
    if (glm::length(towards) < 1e-4f) return;
    const glm::vec3 face = faceToward(body, glm::normalize(towards));
    const glm::vec3 out = glm::length(face) > 0 ? glm::normalize(face) : glm::vec3(1, 0, 0);
    const float depth = std::abs(body.transform().lossyScale().z);
    addShape(body, "Neck", PrimitiveMesh::Cube, "pin", {0.14f, 0.14f, 0.14f}, face + out * 0.05f);
    addShape(body, "Knob", PrimitiveMesh::Sphere, "pin_knob", {0.42f, 0.42f, 0.42f},
             face + out * 0.26f + glm::vec3(0, 0, -0.1f * depth));
}

// A pin to drag: a groove it runs in from `from` to `to` (world), and an arrow on the pin.
void dressDraggedPin(GameObject& body, GameObject& holder, glm::vec3 from, glm::vec3 to) {
    const glm::vec2 run(to.x - from.x, to.y - from.y);
    const float length = glm::length(run);
    if (length < 1e-3f) return;
    const float angle = degreesOf(run);
    const glm::vec3 size = glm::abs(body.transform().lossyScale());
    const glm::vec3 localRun = glm::inverse(body.transform().rotation()) * glm::vec3(run / length, 0);
    // The pin's extent along and across its run.
    const float along = std::abs(localRun.x) * size.x + std::abs(localRun.y) * size.y;
    const float across = std::abs(localRun.y) * size.x + std::abs(localRun.x) * size.y;
    const glm::vec3 middle = 0.5f * (from + to);
    const float behind = body.transform().position().z + 0.5f * size.z + 0.05f;
    addWorldShape(holder, "Track", PrimitiveMesh::Cube, "pin_track", {length + along + 0.2f, across + 0.2f, 0.05f},
                  {middle.x, middle.y, behind}, angle);
    addWorldShape(holder, "Groove", PrimitiveMesh::Cube, "hinge", {length + along, 0.06f, 0.04f},
                  {middle.x, middle.y, behind - 0.03f}, angle);
    // The arrow lies in the groove just ahead of the pin, pointing the way it goes.
    const glm::vec3 dir(run / length, 0);
    const glm::vec3 side(-dir.y, dir.x, 0);
    const float head = std::clamp(0.35f * length, 0.25f, 0.5f);
    const glm::vec3 at = from + dir * std::min(0.5f * along + 0.2f + 0.5f * head, length) + glm::vec3(0, 0, behind - 0.08f);
    const float bar = 0.07f;
    addWorldShape(holder, "ArrowShaft", PrimitiveMesh::Cube, "pin_arrow", {head, bar, 0.02f}, at - dir * (0.1f * head),
                  angle);
    addWorldShape(holder, "ArrowUp", PrimitiveMesh::Cube, "pin_arrow", {head * 0.55f, bar, 0.02f},
                  at + dir * (0.2f * head) + side * (0.17f * head), angle - 45.0f);
    addWorldShape(holder, "ArrowDown", PrimitiveMesh::Cube, "pin_arrow", {head * 0.55f, bar, 0.02f},
                  at + dir * (0.2f * head) - side * (0.17f * head), angle + 45.0f);
}

// A pin that turns: a hinge at the point it turns about, a disc facing the camera with a pin
// through it.
void dressTurningPin(GameObject& body) {
    const glm::vec3 size = glm::max(glm::abs(body.transform().lossyScale()), glm::vec3(1e-4f));
    constexpr float kDisc = 0.55f, kThickness = 0.1f;
    GameObject& hinge = addShape(body, "Hinge", PrimitiveMesh::Cylinder, "hinge", glm::vec3(1.0f),
                                 {0, 0, -0.5f * size.z - 0.5f * kThickness});
    // The cylinder stands along its y: turned to face the camera, its y runs along the body's z.
    hinge.transform().setLocalEulerAngles({90, 0, 0});
    hinge.transform().setLocalScale({kDisc / size.x, 0.5f * kThickness / size.z, kDisc / size.y});
    addShape(body, "HingePin", PrimitiveMesh::Sphere, "pin_knob", {0.22f, 0.22f, 0.22f},
             {0, 0, -0.5f * size.z - kThickness - 0.05f});
}

// A pipe: a tube from behind the spawner to its mouth, where the drops come out along its right.
void dressPipe(GameObject& spawner, GameObject& level) {
    const glm::vec3 mouth = spawner.transform().position();
    const glm::vec3 out = glm::normalize(spawner.transform().transformDirection({1, 0, 0}));
    const float angle = degreesOf({out.x, out.y});
    constexpr float kLength = 3.0f, kRadius = 0.3f;
    const glm::vec3 middle = mouth - out * (0.5f * kLength - 0.1f);
    // The cylinder runs along its y: turn it to lie along the flow.
    addWorldShape(level, "Pipe", PrimitiveMesh::Cylinder, "pipe", {2 * kRadius, 0.5f * kLength, 2 * kRadius},
                  {middle.x, middle.y, 0.2f}, angle - 90.0f);
    addWorldShape(level, "PipeRim", PrimitiveMesh::Cylinder, "hinge", {2.5f * kRadius, 0.12f, 2.5f * kRadius},
                  {mouth.x - out.x * 0.1f, mouth.y - out.y * 0.1f, 0.2f}, angle - 90.0f);
}

std::shared_ptr<engine::Texture> backdropPicture() {
    // A deep violet that lightens towards the top, with a few soft glows: light to the eye, and
    // drawn once, small, then stretched smooth over any window size.
    constexpr int w = 64, h = 128;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    const glm::vec3 bottom(0.08f, 0.06f, 0.2f), top(0.3f, 0.22f, 0.56f);
    const glm::vec3 glows[] = {{0.2f, 0.78f, 0.22f}, {0.85f, 0.55f, 0.16f}, {0.35f, 0.2f, 0.12f}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = (x + 0.5f) / w, v = 1.0f - (y + 0.5f) / h;
            glm::vec3 c = glm::mix(bottom, top, std::pow(v, 1.3f));
            for (const glm::vec3& g : glows) {
                const float d = glm::length(glm::vec2((u - g.x) * 0.5f, v - g.y)) / g.z;
                c += glm::vec3(0.12f, 0.09f, 0.16f) * std::exp(-d * d * 3.0f);
            }
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
            p[3] = 255;
        }
    return std::make_shared<engine::Texture>(w, h, std::move(rgba));
}

}  // namespace

void LevelDressing::describe(engine::SchemaBuilder<LevelDressing>&) {}

void LevelDressing::onUpdate() {
    ensureBackdrop();
    const GameManager* game = GameManager::Instance;
    LevelInfo* level = game ? game->scr_Levelinfo.get() : nullptr;
    if (!level || level == dressed_.get()) return;
    dressed_ = engine::Ref<LevelInfo>(level);
    Dress(level->gameObject());
}

void LevelDressing::ensureBackdrop() {
    if (backdrop_) return;
    engine::Camera* camera = GameManager::Instance ? GameManager::Instance->PlayAreaCamera.get() : nullptr;
    if (!camera) return;
    GameObject& backdrop = engine::Engine::current().createObject("Backdrop", &camera->gameObject());
    const float distance = 0.9f * camera->farClipPlane;
    backdrop.transform().setLocalPosition({0, 0, distance});
    // Wide enough for any window shape the camera shows.
    const float height = camera->orthographic ? 2.2f * camera->orthographicSize
                                              : 2.2f * distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    backdrop.transform().setLocalScale({height * 1.5f, height, 1});
    auto& renderer = backdrop.addComponent<engine::MeshRenderer>();
    renderer.mesh = PrimitiveMesh::Quad;
    auto look = std::make_shared<engine::Material>();
    look->shader = "unlit";
    look->texture = backdropPicture();
    renderer.material = look;
    backdrop_ = engine::Ref<GameObject>(&backdrop);
}

void LevelDressing::Dress(GameObject& level) {
    // A level shown again without a reload keeps the dressing it got the first time.
    constexpr const char* kDressed = "Dressing";
    if (level.findChild(kDressed)) return;
    engine::Engine::current().createObject(kDressed, &level);
    std::vector<PinPuller*> pins;
    level.getComponentsInChildren(pins, true);
    for (PinPuller* pin : pins) {
        GameObject& body = pin->gameObject();
        GameObject& holder = body.parent() ? *body.parent() : level;
        switch (pin->_pinType) {
            case PinPuller::pinType::puller:
                if (pin->targetPoint)
                    dressTappedPin(body, pin->targetPoint->transform().position() - body.transform().position());
                break;
            case PinPuller::pinType::dragger:
                if (pin->dragOrig && pin->dragEnd)
                    dressDraggedPin(body, holder, pin->dragOrig->transform().position(),
                                    pin->dragEnd->transform().position());
                break;
            case PinPuller::pinType::DragDirection:
                if (!pin->PathObjects.empty() && pin->PathObjects.front())
                    dressDraggedPin(body, holder, body.transform().position(),
                                    pin->PathObjects.front()->transform().position());
                break;
        }
    }
    std::vector<PinPullerType2*> turning;
    level.getComponentsInChildren(turning, true);
    for (PinPullerType2* pin : turning) dressTurningPin(pin->MainObj ? *pin->MainObj : pin->gameObject());
    std::vector<WaterCreator*> spawners;
    level.getComponentsInChildren(spawners, true);
    for (WaterCreator* spawner : spawners)
        if (spawner->isPipe) dressPipe(spawner->gameObject(), level);
}
