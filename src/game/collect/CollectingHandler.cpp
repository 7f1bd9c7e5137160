/*
 * Counts liquid drops entering a collector's trigger and decides from them whether the level is
 * won or lost. A drop whose tag matches the collector raises the fill counts and colours the
 * character; another tag raises the wrong count. The totals and the game state live in the shared
 * GameManager, so collectors add to the same result. Leaving GamePlay settles the outcome once,
 * after which delayed calls by name run the follow-up steps.
 */
#include "game/collect/CollectingHandler.h"

#include "ads/AdManager.h"
#include "audio/AudioClipManager.h"
#include "boot/StaticVariables.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics3D.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Text.h"
#include "engine/render/Material.h"
#include "game/collect/CharacterController.h"
#include "game/effects/LiquidSplash.h"
#include "game/level/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/liquid/WaterCreator.h"
#include "screens/LevelCompleteHandler.h"
#include "screens/LevelFailHandler.h"

namespace {
constexpr float kDanceSoundDelay = 1.2f;
constexpr int kDanceSound = 6;
constexpr int kCelebrationSound = 5;
// An absolute number of drops, whatever the level's size: nine wrong drops play on, the tenth
// loses.
constexpr int kWrongDropsToLose = 10;
constexpr int kWinPercent = 90;
}  // namespace

// The method names here are the strings given to invoke() below, so the two must be changed
// together.
void CollectingHandler::describe(engine::SchemaBuilder<CollectingHandler>& s) {
    s.field("CharacterControllerRef", &CollectingHandler::CharacterControllerRef)
        .method("LvlWinRunAction", &CollectingHandler::LvlWinRunAction)
        .method("LvlFailRunAction", &CollectingHandler::LvlFailRunAction)
        .method("EnablePaperParticles", &CollectingHandler::EnablePaperParticles);
}

// The tag is set before SetIndex because the character takes its type from thisTag.
void CollectingHandler::SetTagNIndex(int _tag, int _index) {
    if (GameManager::Instance) GameManager::Instance->SetTag(*this, _tag);
    CollectingHandlerIndex = _index;
    if (CharacterControllerRef) CharacterControllerRef->SetIndex(thisTag);
}

void CollectingHandler::onStart() {
    waterFlow = gameObject().getComponent<engine::AudioSource>();
    if (waterFlow) waterFlow->volume = 0.5f;
}

// The timer keeps growing between drops and onTriggerEnter sets it back to zero, so a steady
// stream keeps the sound going.
void CollectingHandler::onUpdate() {
    TimeToStop += engine::time::deltaTime();
    // The flow sound stops half a second after the last counted drop.
    if (TimeToStop > 0.5f && waterFlow) waterFlow->stop();
}

void CollectingHandler::onTriggerEnter(engine::Collider& other) {
    auto* drop = other.gameObject().getComponent<LiquidDropHandler>();
    // IsCollided makes a drop count once, even if it touches this trigger again or enters another
    // collector's.
    if (!drop || drop->IsCollided || !GameManager::Instance) return;
    TimeToStop = 0.0f;
    if (waterFlow && !waterFlow->isPlaying()) waterFlow->play();
    if (auto* trail = other.gameObject().getComponent<engine::TrailRenderer>()) trail->setEnabled(false);
    // The splash takes its colour from the drop's own material; a drop without one is still
    // counted, just with no splash.
    if (const auto* look = other.gameObject().getComponent<engine::MeshRenderer>(); look && look->material)
        LiquidSplash::At(gameObject(), other.transform().position(), look->material->color);
    if (other.gameObject().compareTag(thisTag)) countCollected();
    else countWrong();
    drop->IsCollided = true;
}

void CollectingHandler::startDance(CharacterController& character) {
    character.FireDance();
    character.IsAnimStarted = true;
    if (AudioClipManager* sounds = AudioClipManager::Instance())
        sounds->startSequence(sounds->PlaywithDelay(kDanceSound, kDanceSoundDelay));
}

void CollectingHandler::countCollected() {
    GameManager& game = *GameManager::Instance;
    const auto index = static_cast<size_t>(CollectingHandlerIndex);
    // A negative index becomes a huge size_t and is turned away here too. LiquidTargetCountList is
    // read with the same index, so it must be at least as long as the collected list.
    if (index >= game.LiquidCollectedCountList.size()) return;
    const int caught = ++game.LiquidCollectedCountList[index];
    ThisFillPerentate = static_cast<float>(WholePercent(caught, game.LiquidTargetCountList[index]));
    CharacterController* character = CharacterControllerRef.get();
    // This looks at one collector's share, not the level's. With targets of 100 here and 200 in
    // total, 90 caught drops start this dance while the level stands at 45 percent. IsAnimStarted
    // keeps later drops from restarting it.
    if (ThisFillPerentate > 89 && character && !character->IsAnimStarted) startDance(*character);
    ++game.TotalCollectedCount;
    if (character) character->ChangeColor(thisTag);
    game.Percentage = WholePercent(game.TotalCollectedCount, game.TotalTargetCount);
    if (game.T_PercentageTxt) game.T_PercentageTxt->text = std::to_string(game.Percentage) + "%";

    // Drops landing after the outcome still update the counts and the text above, but stop here.
    if (game.Percentage < kWinPercent || game.m_GameState != GameManager::e_GameState::GamePlay) return;
    game.m_GameState = GameManager::e_GameState::LC;
    if (game.scr_Levelinfo)
        for (const auto& collector : game.scr_Levelinfo->CollectingHandlersList) {
            CharacterController* c = collector ? collector->CharacterControllerRef.get() : nullptr;
            // Characters already dancing from their own fill are passed over, so their animation
            // and sound don't start twice.
            if (c && !c->IsAnimStarted) startDance(*c);
        }
    // The delays set the order, not the lines: confetti after 1 second, the win action at 4.5, the
    // complete screen at 5.
    invoke("LvlWinRunAction", 4.5f);
    if (LevelCompleteHandler::_Instance) LevelCompleteHandler::_Instance->invoke("Open", 5.0f);
    invoke("EnablePaperParticles", 1.0f);
}

// The loss depends on the raw count; WrongPercentage is stored but plays no part in the decision
// here.
void CollectingHandler::countWrong() {
    GameManager& game = *GameManager::Instance;
    ++game.LiquidWrongCollectedCount;
    game.WrongPercentage = WholePercent(game.LiquidWrongCollectedCount, game.TotalTargetCount);
    if (game.LiquidWrongCollectedCount < kWrongDropsToLose) return;
    DecideLoss(GameManager::e_LossReason::WrongDrops);
}

// Does nothing outside GamePlay, so a loss can't replace a win and the first reason given is the
// one kept. The state changes before the characters are told, and the fail action comes half a
// second ahead of the fail screen.
void CollectingHandler::DecideLoss(GameManager::e_LossReason reason) {
    GameManager* manager = GameManager::Instance;
    if (!manager || manager->m_GameState != GameManager::e_GameState::GamePlay) return;
    GameManager& game = *manager;
    game.m_GameState = GameManager::e_GameState::LF;
    game.m_LossReason = reason;
    if (game.scr_Levelinfo)
        for (const auto& collector : game.scr_Levelinfo->CollectingHandlersList) {
            CharacterController* c = collector ? collector->CharacterControllerRef.get() : nullptr;
            if (!c) continue;
            c->IsAnimStarted = false;
            c->FireSad();
        }
    invoke("LvlFailRunAction", 4.5f);
    if (LevelFailHandler::_Instance) LevelFailHandler::_Instance->invoke("Open", 5.0f);
}

void CollectingHandler::LvlWinRunAction() {
    if (AdManager::instance)
        AdManager::instance->RunActions(AdManager::Actiontype::Lvl_Win, StaticVariables::_iSelectedLevel(), 0);
}

void CollectingHandler::LvlFailRunAction() {
    if (AdManager::instance)
        AdManager::instance->RunActions(AdManager::Actiontype::Lvl_Fail, StaticVariables::_iSelectedLevel(), 0);
}

// Runs through the delayed call set up at the win. Collectors without a character are skipped, and
// the sound plays even with no level info.
void CollectingHandler::EnablePaperParticles() {
    AudioClipManager::Play(kCelebrationSound);
    // The confetti comes from the characters that won, not from the middle of the screen.
    if (GameManager::Instance && GameManager::Instance->scr_Levelinfo)
        for (const auto& collector : GameManager::Instance->scr_Levelinfo->CollectingHandlersList)
            if (CharacterController* c = collector ? collector->CharacterControllerRef.get() : nullptr) c->Celebrate();
    if (LevelCompleteHandler::_Instance && LevelCompleteHandler::_Instance->PlayerParticles)
        LevelCompleteHandler::_Instance->PlayerParticles->setActive(true);
}
