/*
 * Three small start-up components, each acting from its onCreate, and the registration that lets
 * scene files name them.
 */
#include "boot/BootModule.h"
#include "boot/DontDestroyOnLoad.h"
#include "boot/FullScreenController.h"
#include "boot/LoadingHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/SchemaBuilder.h"

void DontDestroyOnLoad::onCreate() { engine::Engine::current().scenes().dontDestroyOnLoad(gameObject()); }

void FullScreenController::describe(engine::SchemaBuilder<FullScreenController>& s) {
    s.method("ShowFullScreen", &FullScreenController::ShowFullScreen);
}

void FullScreenController::onCreate() {
    // The flag is written by ShowFullScreen, not here, so a run that ends within the first second
    // repeats the switch at the next launch.
    if (engine::prefs::getInt("EnableFullScreen", 0) != 0) return;
    engine::Engine::current().screen().setFullScreen(false);
    invoke("ShowFullScreen", 1.0f);
}

void FullScreenController::ShowFullScreen() {
    engine::Engine::current().screen().setFullScreen(true);
    engine::prefs::setInt("EnableFullScreen", 1);
}

LoadingHandler* LoadingHandler::_Instance = nullptr;

LoadingHandler::~LoadingHandler() {
    // A newer handler may have replaced this one in onCreate; its pointer must survive.
    if (_Instance == this) _Instance = nullptr;
}

void LoadingHandler::describe(engine::SchemaBuilder<LoadingHandler>& s) {
    s.field("LoadingObj", &LoadingHandler::LoadingObj).method("Open", &LoadingHandler::Open).method("Close", &LoadingHandler::Close);
}

// The latest one created wins.
void LoadingHandler::onCreate() { _Instance = this; }

void LoadingHandler::Open() {}

void LoadingHandler::Close() {
    // With no panel assigned, closing does nothing.
    if (LoadingObj) LoadingObj->setActive(false);
}

void registerBootComponents() {
    engine::registerComponent<DontDestroyOnLoad>("DontDestroyOnLoad");
    engine::registerComponent<FullScreenController>("FullScreenController");
    engine::registerComponent<LoadingHandler>("LoadingHandler");
}
