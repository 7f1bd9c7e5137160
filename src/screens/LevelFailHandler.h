#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class GameObject;
namespace ui {
class Text;
}
template <class T>
class SchemaBuilder;
}  // namespace engine

// The page after a lost level: Retry only.
class LevelFailHandler : public engine::Component {
public:
    static LevelFailHandler* _Instance;

    engine::Ref<engine::GameObject> LFObj;
    // The line that says why the level was lost; its scene text stands for a loss by wrong drops.
    engine::Ref<engine::ui::Text> T_Reason;
    std::string WrongDropsReason;

    ~LevelFailHandler() override;
    void Open();
    void Close();
    void RetryClick();
    static void describe(engine::SchemaBuilder<LevelFailHandler>& s);

    void onCreate() override;

    static constexpr const char* kStuckReason = "The liquid is stuck";
};
