#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/level/GameManager.h"

namespace engine {
class AudioSource;
class Collider;
template <class T>
class SchemaBuilder;
}  // namespace engine
class CharacterController;

// A collector: the open trigger volume in front of a character. It counts every drop that
// enters it first, as collected when its type matches and as wrong otherwise, and decides the
// level's outcome.
class CollectingHandler : public engine::Component {
public:
    std::string thisTag;
    int CollectingHandlerIndex = 0;
    engine::Ref<CharacterController> CharacterControllerRef;
    float ThisFillPerentate = 0.0f;
    engine::Ref<engine::AudioSource> waterFlow;
    float TimeToStop = 0.0f;

    void SetTagNIndex(int _tag, int _index);
    void LvlWinRunAction();
    void LvlFailRunAction();
    void EnablePaperParticles();
    // The level's one way to be lost: the state, the sad characters, the report and the page.
    // Nothing happens when the outcome is already decided.
    void DecideLoss(GameManager::e_LossReason reason);
    static void describe(engine::SchemaBuilder<CollectingHandler>& s);

    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void startDance(CharacterController& character);
    void countCollected();
    void countWrong();
};
