/*
 * Lets a test check which hooks and methods ran, and in what order, across several components. The
 * lifecycle overrides go through note(), while Ping and Count append directly; all of them end up
 * in the same journal, so lines from different recorders interleave in call order.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine

namespace testing_support {

// A component that writes each hook it receives, as "<label>:<hook>", to one shared journal.
class Recorder : public engine::Component {
public:
    static std::vector<std::string>& journal();

    std::string label;
    int number = 0;
    float amount = 0.0f;
    engine::Ref<engine::GameObject> other;
    engine::Ref<Recorder> peer;
    std::vector<int> list;

    void Ping() { journal().push_back(label + ":Ping"); }
    // The number follows without a separator: Count(3) on label "a" writes "a:Count3".
    void Count(int n) { journal().push_back(label + ":Count" + std::to_string(n)); }

    static void describe(engine::SchemaBuilder<Recorder>& s);
    static void registerType();

    void onCreate() override { note("created"); }
    void onEnable() override { note("enabled"); }
    void onStart() override { note("start"); }
    void onUpdate() override { note("update"); }
    void onDisable() override { note("disabled"); }
    void onDestroy() override { note("destroyed"); }

private:
    // Reads the label at the moment of the hook, so a later change of label shows only in later
    // lines.
    void note(const char* hook) { journal().push_back(label + ":" + hook); }
};

}  // namespace testing_support
