/*
 * Runs small scenes on a recording device and checks which calls the renderer makes, in which
 * order and with what data. Most tests build the scene as JSON text from the helpers at the top,
 * step the world by frames or seconds, and read back the recorded calls. Where a test looks at a
 * later frame, it clears the record first so that earlier frames do not count. Image effects are
 * checked with a probe component that keeps its observations in static fields.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/physics/Physics3D.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderers.h"
#include "support/TestWorld.h"

using testing_support::RecordedWorld;
using testing_support::RecordingDevice;

namespace {

// Scenes name these without the leading "resources/" and the ".json" ending, as in
// "materials/Red".
const RecordedWorld::Files kMaterials = {
    {"resources/materials/Red.json", R"({"shader": "lit", "color": "#ff0000"})"},
    {"resources/materials/Blue.json", R"({"shader": "unlit", "color": "#0000ff"})"},
    {"resources/materials/Glass.json", R"({"shader": "transparent", "color": [1, 1, 1, 0.3]})"},
    {"resources/materials/Water.json", R"({"shader": "liquid", "color": "#2080ff"})"},
    {"resources/materials/Syrup.json", R"({"shader": "liquid", "color": "#ff8020"})"},
};

// `extra` is spliced into the Camera component right after its type, so a non-empty value must
// begin with a comma.
std::string camera(const std::string& extra = "") {
    return R"({"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
               "components": [{"type": "Camera")" +
           extra + "}]}";
}

// Gives a comma-separated run of objects with no comma at either end, so callers put their own
// around it. With a count of 0 it is empty, and those commas would then break the JSON. The
// spheres form a grid of 40 to a row, 0.1 apart, starting at -2: number 41 has 41 % 40 = 1 and 41
// / 40 = 1 (integer division), which puts it at (-1.9, -1.9).
std::string drops(int count, const char* material, const char* name = "Drop") {
    std::string out;
    for (int i = 0; i < count; ++i)
        out +=
            std::string(out.empty() ? "" : ",") + R"({"name": ")" + name + R"(", "position": [)" +
            std::to_string(i % 40 * 0.1 - 2) + ", " + std::to_string(i / 40 * 0.1 - 2) +
            R"(, 0], "scale": [0.1, 0.1, 0.1], "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/)" +
            material + R"("}]})";
    return out;
}

TEST(RendererTest, RenderersThatShareMeshAndMaterialGoInOneInstancedCall) {
    RecordedWorld w(
        "{\"objects\": [" + camera() + "," + drops(1000, "Red") + "," + drops(30, "Blue") +
            R"(, {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "materials/Red"}]}]})",
        kMaterials);
    w.world->frames(1);
    const auto meshes = w.device().of("meshes");
    // Three groups differ in mesh or material: red spheres, blue spheres and the red cube. The
    // cube shares its material with the first group but not its mesh, so it needs a call of its
    // own.
    ASSERT_EQ(meshes.size(), 3u);
    EXPECT_EQ(meshes[0]->models.size(), 1000u);
    EXPECT_EQ(meshes[0]->mesh, engine::PrimitiveMesh::Sphere);
    EXPECT_EQ(meshes[1]->models.size(), 30u);
    EXPECT_EQ(meshes[2]->mesh, engine::PrimitiveMesh::Cube);
    // Shared means one object: the material file is loaded once.
    EXPECT_EQ(meshes[0]->material, meshes[2]->material);
    // 1000 red spheres, 30 blue ones and the box.
    EXPECT_EQ(w.renderer->lastFrame().meshInstances, 1031u);
}

// Liquid drops are not meshes: each liquid material's drops go to the device together, after the
// solid shapes and before the glass, with their radii and how fast they move.
TEST(RendererTest, LiquidDropsGoTogetherPerMaterialBetweenSolidsAndGlass) {
    RecordedWorld w("{\"objects\": [" + camera() + "," + drops(50, "Water") + "," + drops(20, "Syrup") + R"(,
        {"name": "Falling", "position": [3, 3, 0], "scale": [0.3, 0.3, 0.3], "components": [
            {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5},
            {"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/Water"}]},
        {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "materials/Red"}]},
        {"name": "Pane", "components": [{"type": "MeshRenderer", "mesh": "Quad", "material": "materials/Glass"}]}]})",
                    kMaterials);
    // Gives the falling body time to pick up more than 1 unit per second downwards, which the
    // velocity check below relies on.
    w.world->seconds(0.3);
    // Drops what the warm-up frames recorded, so the order and the counts below belong to one
    // frame.
    w.device().calls.clear();
    w.world->frames(1);
    std::vector<std::string> order;
    // Solids and glass are both recorded as "meshes", so those are listed by shader to tell them
    // apart; liquids are listed by kind.
    for (const auto& c : w.device().calls)
        if (c.kind != "clear") order.push_back(c.kind == "meshes" ? c.material->shader : c.kind);
    EXPECT_THAT(order, testing::ElementsAre("lit", "liquid", "liquid", "transparent"));
    const auto liquids = w.device().of("liquid");
    ASSERT_EQ(liquids.size(), 2u);
    // The 50 grid drops plus the falling one. The checks below also expect scene order within the
    // batch: a grid drop at the front, the falling one at the back.
    ASSERT_EQ(liquids[0]->drops.size(), 51u);
    EXPECT_EQ(liquids[1]->drops.size(), 20u);
    EXPECT_NE(liquids[0]->material, liquids[1]->material);
    EXPECT_FLOAT_EQ(liquids[0]->drops[0].w, 0.05f);  // half the scale: a sphere of diameter 1
    ASSERT_EQ(liquids[0]->velocities.size(), 51u);
    EXPECT_EQ(liquids[0]->velocities[0], glm::vec3(0.0f));  // no body: standing still
    const glm::vec4 falling = liquids[0]->drops.back();
    // Half of its scale of 0.3, as with the grid drops; the collider's radius of 0.5 is not what
    // is drawn.
    EXPECT_FLOAT_EQ(falling.w, 0.15f);
    EXPECT_LT(falling.y, 3.0f);
    EXPECT_LT(liquids[0]->velocities.back().y, -1.0f);
    // 50 + 20 + 1 drops. They are counted apart from the mesh instances, which are just the box
    // and the pane.
    EXPECT_EQ(w.renderer->lastFrame().liquidDrops, 71u);
    EXPECT_EQ(w.renderer->lastFrame().meshInstances, 2u);
}

// A drop's motion is read from the body on its object, also when the body comes or goes after the
// drop was first drawn.
TEST(RendererTest, ADropDrawsTheMotionOfTheBodyItHasNow) {
    RecordedWorld w("{\"objects\": [" + camera() + R"(,
        {"name": "Drop", "scale": [0.3, 0.3, 0.3], "components": [
            {"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/Water"}]}]})",
                    kMaterials);
    // Draws one fresh frame and returns the velocity of its single drop. If there is not exactly
    // one batch with one velocity, it returns -99 on each axis, which fails every comparison below
    // instead of reading past the end of a list.
    auto velocity = [&] {
        w.device().calls.clear();
        w.world->frames(1);
        const auto liquids = w.device().of("liquid");
        return liquids.size() == 1 && liquids[0]->velocities.size() == 1 ? liquids[0]->velocities[0]
                                                                         : glm::vec3(-99.0f);
    };
    EXPECT_EQ(velocity(), glm::vec3(0.0f));
    engine::GameObject& drop = w.object("Drop");
    auto& body = drop.addComponent<engine::Rigidbody>();
    // Without this, gravity could change the velocity during the frame that is stepped before the
    // drop is looked at.
    body.setUseGravity(false);
    body.setVelocity({2.0f, 0.0f, 0.0f});
    EXPECT_NEAR(velocity().x, 2.0f, 0.1f);
    w.engine().destroy(body);
    EXPECT_EQ(velocity(), glm::vec3(0.0f)) << "the frame after the body was asked to go";
    EXPECT_EQ(velocity(), glm::vec3(0.0f)) << "once it is gone";
    auto& again = drop.addComponent<engine::Rigidbody>();
    again.setUseGravity(false);
    again.setVelocity({0.0f, 3.0f, 0.0f});
    EXPECT_NEAR(velocity().y, 3.0f, 0.1f) << "a new body";
}

// Renderers under different parents, one at the root and one two levels down, each drawn where
// its own chain of parents puts it.
TEST(RendererTest, EachRendererIsDrawnWhereItsParentsPutIt) {
    // Leaves the object's closing brace off, so that a caller can add "children" before closing
    // it. Every use has to supply the brace.
    auto cube = [](const char* name, const char* at) {
        return std::string(R"({"name": ")") + name + R"(", "position": )" + at +
               R"(, "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "materials/Red"}])";
    };
    RecordedWorld w("{\"objects\": [" + camera() + R"(,
        {"name": "A", "position": [1, 0, 0], "scale": [2, 2, 2], "children": [)" +
                        cube("A1", "[1, 0, 0]") + "}, " + cube("A2", "[0, 1, 0]") +
                        R"(, "children": [)" + cube("A2a", "[0, 0, 1]") + R"(}]}]},
        {"name": "B", "position": [0, 5, 0], "rotation": [0, 0, 90], "children": [)" +
                        cube("B1", "[1, 0, 0]") + R"(}]},
        )" + cube("Root", "[0, 0, 3]") +
                        "}, " + R"(
        {"name": "A3Parent", "position": [1, 0, 0], "scale": [2, 2, 2], "children": [)" +
                        cube("A3", "[0, 0, 0]") + "}]}]}",
                    kMaterials);
    w.world->frames(1);
    std::vector<glm::vec3> drawn;
    // All six cubes share mesh and material and may arrive in one call, so the instances are
    // gathered from every call. Column 3 of a glm matrix holds the translation.
    for (const auto* c : w.device().of("meshes"))
        for (const auto& m : c->models) drawn.emplace_back(m[3]);
    std::vector<glm::vec3> expected;
    for (const char* name : {"A/A1", "A/A2", "A/A2/A2a", "B/B1", "Root", "A3Parent/A3"})
        expected.push_back(w.object(name).transform().position());
    // Together with the search below this rules out both missing and surplus cubes. The six places
    // are all different, so one cube cannot stand in for another.
    ASSERT_EQ(drawn.size(), expected.size());
    for (const glm::vec3& e : expected) {
        // The order of instances within a batch is left open, so each expected place is searched
        // for instead of compared by index.
        const bool found = std::any_of(drawn.begin(), drawn.end(),
                                       [&](glm::vec3 d) { return glm::distance(d, e) < 1e-4f; });
        EXPECT_TRUE(found) << "nothing drawn at " << e.x << ", " << e.y << ", " << e.z;
    }
    // The world places the chains give: A1 at 1 + 2 * 1 across, B1 turned up by B, A2a scaled by A.
    EXPECT_NEAR(expected[0].x, 3.0f, 1e-4f);
    // The indices follow the name list above: 3 is B1. Its offset (1, 0, 0) turned by 90 degrees
    // about z becomes (0, 1, 0), and added to B's (0, 5, 0) gives y = 6.
    EXPECT_NEAR(expected[3].y, 6.0f, 1e-4f);
    EXPECT_NEAR(expected[2].z, 2.0f, 1e-4f);
}

TEST(RendererTest, TransparentMeshesDrawAfterOpaqueOnesFromBackToFront) {
    RecordedWorld w("{\"objects\": [" + camera() + R"(,
        {"name": "NearGlass", "position": [0, 0, -2], "components": [{"type": "MeshRenderer", "material": "materials/Glass"}]},
        {"name": "FarGlass", "position": [0, 0, 5], "components": [{"type": "MeshRenderer", "material": "materials/Glass"}]},
        {"name": "MidGlass", "position": [0, 0, 1], "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/Glass"}]},
        {"name": "Solid", "position": [0, 0, 8], "components": [{"type": "MeshRenderer", "material": "materials/Red"}]}
    ]})",
                    kMaterials);
    w.world->frames(1);
    std::vector<float> zs;
    std::vector<std::string> shaders;
    // Positions are collected per instance but shaders per call. Four shader entries therefore
    // also mean that the three glass objects go out in separate calls, although they share a
    // material.
    for (const auto* c : w.device().of("meshes")) {
        for (const auto& m : c->models) zs.push_back(m[3].z);
        shaders.push_back(c->material->shader);
    }
    // The camera stands at z = -10, so the glass at 5, 1 and -2 is 15, 11 and 8 away, and the
    // farthest comes first.
    EXPECT_THAT(zs, testing::ElementsAre(8, 5, 1, -2));
    EXPECT_THAT(shaders, testing::ElementsAre("lit", "transparent", "transparent", "transparent"));
}

TEST(RendererTest, CamerasDrawInDepthOrderAndOnlyTheLayersTheyCull) {
    // The mask has one bit per layer: 1 is bit 0, the default layer, and 32 is bit 5, the UI
    // layer. Top is listed before Main in the scene, so drawing in scene order instead of by depth
    // would fail.
    RecordedWorld w(R"({"objects": [
        {"name": "Top", "components": [{"type": "Camera", "depth": 5, "clearColor": false, "cullingMask": 32}]},
        {"name": "Main", "components": [{"type": "Camera", "depth": -1, "cullingMask": 1}]},
        {"name": "Scene", "components": [{"type": "MeshRenderer", "material": "materials/Red"}]},
        {"name": "Overlay", "layer": "UI", "components": [{"type": "MeshRenderer", "material": "materials/Blue"}]}
    ]})",
                    kMaterials);
    w.world->frames(1);
    const auto meshes = w.device().of("meshes");
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0]->material->shader, "lit");    // the main camera draws the default layer first
    EXPECT_EQ(meshes[1]->material->shader, "unlit");  // then the top camera the UI layer
}

// A liquid about to appear is readied once, by the first camera that draws its layer, after that
// camera's solid shapes (where its own drops would be drawn); other materials are not.
TEST(RendererTest, ALiquidAboutToAppearIsReadiedOnceByACameraThatDrawsItsLayer) {
    // The masks are the other way round from the previous test: here the camera with the lower
    // depth draws the UI layer, so the UI layer's work comes first.
    RecordedWorld w(R"({"objects": [
        {"name": "Top", "components": [{"type": "Camera", "depth": 5, "clearColor": false, "cullingMask": 1}]},
        {"name": "Ui", "components": [{"type": "Camera", "depth": -1, "cullingMask": 32}]},
        {"name": "Scene", "components": [{"type": "MeshRenderer", "material": "materials/Red"}]},
        {"name": "Overlay", "layer": "UI", "components": [{"type": "MeshRenderer", "material": "materials/Blue"}]}
    ]})",
                    kMaterials);
    auto& resources = w.engine().resources();
    // The loaded pointers are kept because the recorded calls are matched to them by address
    // further down.
    const auto water = resources.load<engine::Material>("materials/Water");
    const auto syrup = resources.load<engine::Material>("materials/Syrup");
    // The second argument is a layer number, not a mask: layer 0 matches Top's mask of 1, and
    // layer 5 matches Ui's 32, since 1 << 5 = 32.
    w.renderer->prepareLiquid(water, 0);
    w.renderer->prepareLiquid(water, 0);  // asked twice, readied once
    w.renderer->prepareLiquid(syrup, 5);
    w.renderer->prepareLiquid(resources.load<engine::Material>("materials/Glass"), 0);
    w.renderer->prepareLiquid(water, 12);  // no camera draws this layer: never readied
    w.world->frames(1);
    std::vector<std::string> order;
    for (const auto& c : w.device().calls)
        if (c.kind == "meshes") order.push_back(c.material->shader);
        else if (c.kind == "prepare") order.push_back(c.material == water.get() ? "water" : c.material == syrup.get() ? "syrup" : "other");
    // The UI camera draws first, then the scene camera.
    EXPECT_THAT(order, testing::ElementsAre("unlit", "syrup", "lit", "water"));

    // A request is used up by the frame that serves it, so the next frame must record no
    // preparation at all.
    w.device().calls.clear();
    w.world->frames(1);
    EXPECT_TRUE(w.device().of("prepare").empty());
}

TEST(RendererTest, ACameraWithATargetTextureDrawsIntoItAndNotOnTheScreen) {
    RecordedWorld w("{\"objects\": [" + camera() + "," + drops(1, "Red") + "]}", kMaterials);
    auto target = std::make_shared<engine::RenderTexture>(64, 32);
    w.get<engine::Camera>("Camera").targetTexture = target;
    w.world->frames(1);
    const auto meshes = w.device().of("meshes");
    ASSERT_EQ(meshes.size(), 1u);
    // Compared by address: the draw has to go to this very texture.
    EXPECT_EQ(meshes[0]->target, target.get());
    // 64 / 32 = 2. Taken from the 540 x 960 screen it would be 0.5625, so the aspect has to follow
    // the target texture.
    EXPECT_FLOAT_EQ(w.get<engine::Camera>("Camera").aspect(), 2.0f);
}

TEST(RendererTest, AHiddenRendererOrOneWithoutMaterialIsNotDrawn) {
    RecordedWorld w("{\"objects\": [" + camera() + R"(,
        {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer", "material": "materials/Red"}]},
        {"name": "Bare", "components": [{"type": "MeshRenderer"}]},
        {"name": "Off", "components": [{"type": "MeshRenderer", "material": "materials/Red", "enabled": false}]}
    ]})",
                    kMaterials);
    w.world->frames(1);
    EXPECT_TRUE(w.device().of("meshes").empty());
    // Only this object changes. The one without a material and the disabled one stay in the scene,
    // so exactly one call also shows that they are still left out.
    w.object("Hidden").setActive(true);
    w.device().calls.clear();
    w.world->frames(1);
    EXPECT_EQ(w.device().of("meshes").size(), 1u);
}

// An effect that inverts nothing: it records what it was given and fails when told to.
class ProbeEffect : public engine::ImageEffect {
public:
    // Static, so the test can read it without holding the components. It outlives a test and has
    // to be emptied before use, like the flag below.
    static inline std::vector<std::pair<const engine::RenderTexture*, const engine::RenderTexture*>> seen;
    static inline bool fail = false;
    void onRenderImage(const engine::RenderTexture& source,
                       const engine::RenderTexture& destination) override {
        // Noted before the throw, so a failing run still leaves its entry.
        seen.emplace_back(&source, &destination);
        if (fail) throw std::runtime_error("probe failed");
    }
};

TEST(RendererTest, ImageEffectsGetTheCamerasPictureAndTheLastWritesToTheScreen) {
    engine::registerComponent<ProbeEffect>("ProbeEffect");
    ProbeEffect::seen.clear();
    ProbeEffect::fail = false;
    RecordedWorld w("{\"objects\": [" + camera() + "]}", {}, {200, 100});
    auto& cam = w.object("Camera");
    cam.addComponent<ProbeEffect>();
    cam.addComponent<ProbeEffect>();
    w.world->frames(1);
    ASSERT_EQ(ProbeEffect::seen.size(), 2u);
    // The textures are looked at after the frame has ended, so this needs the renderer to keep its
    // intermediate textures alive beyond the frame.
    const auto [firstSource, firstOut] = ProbeEffect::seen[0];
    const auto [secondSource, secondOut] = ProbeEffect::seen[1];
    EXPECT_FALSE(firstSource->isScreen());
    EXPECT_EQ(firstSource->width(), 200);
    EXPECT_EQ(firstSource->height(), 100);
    EXPECT_EQ(firstOut, secondSource);  // chained
    EXPECT_TRUE(secondOut->isScreen());

    // A failing effect is logged and the picture still reaches the screen.
    ProbeEffect::seen.clear();
    // Both probes read this one flag, so both fail in the next frame.
    ProbeEffect::fail = true;
    testing_support::LogCapture log;
    w.device().calls.clear();
    w.world->frames(1);
    // Two entries: the failure of the first effect does not keep the second from running.
    EXPECT_EQ(log.count("image effect ProbeEffect on 'Camera' failed: probe failed"), 2u);
    const auto blits = w.device().of("blit");
    ASSERT_FALSE(blits.empty());
    // Neither probe writes to its destination, so the last blit has to bring the picture to the
    // screen.
    EXPECT_TRUE(blits.back()->target->isScreen());
}

TEST(RendererTest, ANullRendererDrawsNothingAndANotDrawingOneSkipsItsFrames) {
    RecordedWorld w("{\"objects\": [" + camera() + "," + drops(3, "Red") + "]}", kMaterials);
    w.renderer->setDrawing(false);
    w.world->frames(2);
    // Not even a clear is recorded while drawing is off, though the world keeps stepping.
    EXPECT_TRUE(w.device().calls.empty());
    w.renderer->setDrawing(true);
    w.world->frames(1);
    EXPECT_FALSE(w.device().calls.empty());

    testing_support::RenderWorld null("{\"objects\": [" + camera() + "]}", {},
                                      engine::makeNullRenderDevice());
    // Nobody switched drawing off here: with a null device the renderer starts that way, and a
    // capture gives null instead of an image.
    EXPECT_FALSE(null.renderer->drawing());
    EXPECT_EQ(null.renderer->captureScreen(), nullptr);
}

TEST(RendererTest, ATrailDrawsARibbonOnceItsObjectHasMoved) {
    RecordedWorld w("{\"objects\": [" + camera() + R"(,
        {"name": "Runner", "components": [{"type": "TrailRenderer", "time": 0.5, "startWidth": 0.2}]}]})");
    // A trail needs movement: an object that stays in place for two frames gives no ribbon.
    w.world->frames(2);
    EXPECT_TRUE(w.device().of("world").empty());
    auto& runner = w.object("Runner");
    for (int i = 0; i < 5; ++i) {
        runner.transform().setPosition({0.1f * static_cast<float>(i + 1), 0, 0});
        w.world->frames(1);
    }
    const auto trails = w.device().of("world");
    ASSERT_FALSE(trails.empty());
    // The ribbon comes in groups of 6 vertices, two triangles each. More than 6 and a multiple of
    // 6 means at least 12, so the trail has more than one piece.
    EXPECT_GT(trails.back()->vertices, 6u);
    EXPECT_EQ(trails.back()->vertices % 6, 0u);
    // Standing still, the points age out and the ribbon goes.
    w.device().calls.clear();
    // Longer than the trail's time of 0.5, so even the newest point has expired.
    w.world->seconds(0.6);
    // Frames run during the wait may still have drawn the shrinking ribbon, so only the frame
    // after it is judged.
    w.device().calls.clear();
    w.world->frames(1);
    EXPECT_TRUE(w.device().of("world").empty());
}

}  // namespace
