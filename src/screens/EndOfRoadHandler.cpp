/*
 * Shows and hides one page object and turns its buttons into a replay from level 1 or a visit to
 * the level map. The replay works through the stored level selection followed by a scene reload,
 * so the selection has to be written first.
 */
#include "screens/EndOfRoadHandler.h"

#include "audio/AudioClipManager.h"
#include "boot/StaticVariables.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/core/SceneManager.h"
#include "screens/LevelMapHandler.h"

EndOfRoadHandler* EndOfRoadHandler::_Instance = nullptr;

void EndOfRoadHandler::describe(engine::SchemaBuilder<EndOfRoadHandler>& s) {
    s.field("EndObj", &EndOfRoadHandler::EndObj)
        .method("Open", &EndOfRoadHandler::Open)
        .method("Close", &EndOfRoadHandler::Close)
        .method("ReplayClick", &EndOfRoadHandler::ReplayClick)
        .method("LevelMapClick", &EndOfRoadHandler::LevelMapClick);
}

void EndOfRoadHandler::hideOnCreate() {
    engine::setActive(EndObj, false);
}

void EndOfRoadHandler::Open() { engine::setActive(EndObj, true); }

void EndOfRoadHandler::Close() { engine::setActive(EndObj, false); }

void EndOfRoadHandler::ReplayClick() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    // The unlocked level stays: the replay walks the road again from the start.
    StaticVariables::_iSelectedLevel(1);
    engine::Engine::current().scenes().reloadActiveScene();
}

void EndOfRoadHandler::LevelMapClick() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    // This page does not close itself here, so EndObj stays active when the map opens. Without a
    // map instance the tap only plays the button sound.
    if (LevelMapHandler::_Instance) LevelMapHandler::_Instance->Open();
}
