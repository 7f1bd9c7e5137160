// Piles of drops in a vessel, headless through the real engine: the wall time of each 3D physics
// step against the time spent inside Bullet's own step, and whether any drop got out.
//
//   physics_bench [drops...]      (default: 250 1000 2000)

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "session/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics3D.h"
#include "engine/physics/PhysicsModule.h"
#include "platform/store/MemoryStore.h"

namespace {

// Used both for the spacing of the pile and for each SphereCollider, so the grid and the bodies
// stay in step when it changes.
constexpr float kRadius = 0.1f;
constexpr float kStep = 1.0f / 60.0f;

// The 3D physics with a stopwatch around each step.
class TimedPhysics3D : public engine::Physics3D {
public:
    // Runs the base step unchanged and times it. Bullet's own time is read after the step, so both
    // vectors gain one entry for the same step and keep equal lengths.
    void fixedUpdate(float step) override {
        const auto start = std::chrono::steady_clock::now();
        Physics3D::fixedUpdate(step);
        if (!recording) return;
        stepSeconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        librarySeconds.push_back(lastLibraryStepSeconds());
    }
    // Off outside measure(), so steps run at other times leave no samples.
    bool recording = false;
    std::vector<double> stepSeconds;
    std::vector<double> librarySeconds;
};

// The inside of the vessel: wall faces at x = -halfWidth and +halfWidth, floor top at y = 0. run()
// tests the drops against these same bounds.
struct Vessel {
    float halfWidth;
    float wallHeight;
};

// A floor and two walls around a roughly square pile of drops, each a little off the grid so the
// pile does not stand in neat columns.
Vessel writeScene(const std::filesystem::path& file, int drops) {
    // The grid is the smallest square side that holds the drops, with rows rounded up: 250 drops
    // give 16 columns and 16 rows, hence a halfWidth of 1.78 and a wallHeight of about 6.38.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(drops))));
    const int rows = (drops + columns - 1) / columns;
    const float spacing = 2.0f * kRadius * 1.05f;
    const Vessel v{0.5f * spacing * static_cast<float>(columns) + kRadius,
                   1.6f * spacing * static_cast<float>(rows) + 1.0f};
    std::string json = R"({"objects": [)";
    // Each box ends with a comma, which is valid JSON only because the Liquid object always
    // follows.
    auto box = [&](const char* name, float x, float y, float w, float h) {
        json += std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) + "," +
                std::to_string(y) + R"(, 0], "components": [{"type": "BoxCollider", "size": [)" +
                std::to_string(w) + "," + std::to_string(h) + ", 1]}]},";
    };
    // Centred half its height below zero, so its top lies at y = 0. The extra width of 2 carries
    // it under both walls, each 1 thick.
    box("Floor", 0.0f, -0.5f, 2.0f * v.halfWidth + 2.0f, 1.0f);
    box("Left", -v.halfWidth - 0.5f, 0.5f * v.wallHeight, 1.0f, v.wallHeight);
    box("Right", v.halfWidth + 0.5f, 0.5f * v.wallHeight, 1.0f, v.wallHeight);
    json += R"({"name": "Liquid", "children": [)";
    for (int i = 0; i < drops; ++i) {
        const int r = i / columns, c = i % columns;
        // Repeatable from run to run: the remainder less 5 lies between -5 and 5, so the shift
        // stays within 0.02. Drop 0 moves by -0.02, drop 1 by +0.02, drop 2 by +0.016. Neighbours
        // in a row start at least 0.206 apart, more than the 0.2 diameter, so none overlap.
        const float jitter = 0.02f * static_cast<float>((i * 7919) % 11 - 5) / 5.0f;
        const float x = -v.halfWidth + kRadius + spacing * (static_cast<float>(c) + 0.5f) + jitter;
        const float y = kRadius + spacing * static_cast<float>(r) + 0.01f;
        json += std::string(i ? "," : "") + R"({"name": "Drop", "position": [)" + std::to_string(x) + "," +
                std::to_string(y) + R"(, 0], "components": [{"type": "Rigidbody", "lockToPlane": true}, )" +
                R"({"type": "SphereCollider", "radius": )" + std::to_string(kRadius) + "}]}";
    }
    json += "]}]}";
    std::ofstream(file) << json;
    return v;
}

// Needs at least one sample; an empty vector gives 0 / 0, which is not a number.
double mean(const std::vector<double>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// Takes a copy because it sorts, leaving the caller's samples in step order. With 180 samples and
// p = 0.99 the index is 178, the second largest; the min keeps p = 1 inside the vector.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// All in seconds; printPhase turns them into milliseconds. The two 99th percentiles are taken
// separately and may come from different steps.
struct Phase {
    double stepMean, stepP99, libraryMean, libraryP99;
};

// Drops the previous phase's samples first, then continues the simulation from wherever it stands,
// so the order of calls decides what each phase sees.
Phase measure(engine::Engine& engine, TimedPhysics3D& physics, int steps) {
    physics.stepSeconds.clear();
    physics.librarySeconds.clear();
    physics.recording = true;
    engine.runFrames(steps);
    physics.recording = false;
    return {mean(physics.stepSeconds), percentile(physics.stepSeconds, 0.99), mean(physics.librarySeconds),
            percentile(physics.librarySeconds, 0.99)};
}

void printPhase(const char* name, int drops, const Phase& p) {
    // The last column is the time spent outside Bullet as a share of Bullet's mean: a 1.2 ms step
    // around 1.0 ms of Bullet prints +20.0 %.
    std::printf("%6d  %-9s  %8.3f  %8.3f  %8.3f  %8.3f  %+6.1f %%\n", drops, name, p.stepMean * 1e3,
                p.stepP99 * 1e3, p.libraryMean * 1e3, p.libraryP99 * 1e3,
                100.0 * (p.stepMean - p.libraryMean) / p.libraryMean);
}

void run(int drops, const std::filesystem::path& dir) {
    const Vessel vessel = writeScene(dir / "pile.json", drops);
    // Declared before the engine, so it is destroyed after the engine that holds a pointer to it.
    platform::MemoryStore store;
    engine::Engine::Options options;
    options.assetsDir = dir;
    options.store = &store;
    engine::Engine engine(options);
    engine.clock().setFixedDeltaTime(kStep);
    // Registered under the base type Physics3D; the downcast is valid because the object just made
    // is a TimedPhysics3D.
    auto& physics =
        static_cast<TimedPhysics3D&>(engine.addSystem<engine::Physics3D>(std::make_unique<TimedPhysics3D>()));
    engine.addSystem(std::make_unique<engine::Physics2D>());
    engine.scenes().setBuildList({"pile.json"});
    engine.scenes().loadSceneNow(0);

    // Falling into place: the whole pile is awake and pressing down.
    const Phase settling = measure(engine, physics, 180);
    // Settled: what a vessel costs while the player looks at it.
    const Phase settled = measure(engine, physics, 300);

    engine::GameObject* liquid = engine.find("Liquid");
    // Starts from the drops no longer under Liquid, so a missing one counts as outside; with no
    // Liquid object, all do.
    int outside = drops - static_cast<int>(liquid ? liquid->childCount() : 0);
    int sleeping = 0;
    if (liquid)
        for (const auto& drop : liquid->children()) {
            const glm::vec3 p = drop->transform().position();
            // Tests the drop's centre, so one merely pressed slightly into a wall or the floor
            // still counts as inside.
            if (std::abs(p.x) > vessel.halfWidth || p.y < 0.0f || p.y > vessel.wallHeight) ++outside;
            if (drop->getComponent<engine::Rigidbody>()->isSleeping()) ++sleeping;
        }
    printPhase("settling", drops, settling);
    printPhase("settled", drops, settled);
    std::printf("%6d  left the vessel: %d, asleep: %d of %d\n", drops, outside, sleeping, drops);
}

}  // namespace

int main(int argc, char** argv) {
    app::registerAllComponents();
    std::vector<int> counts = {250, 1000, 2000};
    if (argc > 1) {
        counts.clear();
        for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    }
    // The clock count in the name keeps separate runs from sharing a folder. Within one run, each
    // drop count overwrites the same pile.json.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("pinflow-physics-bench-" +
                      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    std::printf(" drops  phase       step ms    p99 ms  Bullet ms    p99 ms  engine layer\n");
    for (int drops : counts) run(drops, dir);
    std::filesystem::remove_all(dir);
    return 0;
}
