/*
 * Builds a grid of level tiles the first time the map opens and refreshes every tile on each
 * opening, so new unlocks and better results show without a rebuild. A tap leads to PlayLevel,
 * which checks the level, stores it as the selection and reloads the scene. LevelMapOpener lets a
 * button elsewhere reach the map through the shared instance.
 */
#include "screens/LevelMapHandler.h"

#include <string>

#include "audio/AudioClipManager.h"
#include "boot/StaticVariables.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

LevelMapHandler* LevelMapHandler::_Instance = nullptr;

namespace {

// A tile's parts, by child name: "Number", "Lock" and "Stars" (a text of up to three stars).
void setText(engine::GameObject& tile, const char* child, const std::string& text) {
    // A tile without this child, or a child without a text component, is left as it is.
    if (engine::GameObject* o = tile.findChild(child))
        if (auto* t = o->getComponent<engine::ui::Text>()) t->text = text;
}

}  // namespace

void LevelMapHandler::describe(engine::SchemaBuilder<LevelMapHandler>& s) {
    s.field("MapObj", &LevelMapHandler::MapObj)
        .field("Grid", &LevelMapHandler::Grid)
        .field("TileTemplate", &LevelMapHandler::TileTemplate)
        .field("columns", &LevelMapHandler::columns)
        .field("spacing", &LevelMapHandler::spacing)
        .method("Open", &LevelMapHandler::Open)
        .method("Close", &LevelMapHandler::Close);
}

void LevelMapHandler::hideOnCreate() {
    engine::setActive(MapObj, false);
    // The template is hidden as well, or it would show as an extra tile; buildTiles activates each
    // copy it makes.
    engine::setActive(TileTemplate, false);
}

void LevelMapHandler::Open() {
    engine::setActive(MapObj, true);
    // An empty list means nothing has been built yet, or that an earlier build returned early, so
    // the build is tried again on the next opening.
    if (tiles_.empty()) buildTiles();
    for (size_t i = 0; i < tiles_.size(); ++i) showTile(*tiles_[i], static_cast<int>(i) + 1);
}

void LevelMapHandler::Close() { engine::setActive(MapObj, false); }

void LevelMapHandler::buildTiles() {
    // A column count below 1 must stop here, because the row and column sums below divide by it.
    if (!TileTemplate || !Grid || columns < 1) return;
    // The division rounds up so that a part-filled last row counts: 12 levels in 5 columns give
    // (12 + 4) / 5 = 3 rows.
    const int rows = (StaticVariables::TotalLevels + columns - 1) / columns;
    for (int level = 1; level <= StaticVariables::TotalLevels; ++level) {
        engine::GameObject& tile = engine::Engine::current().instantiate(*TileTemplate, Grid.get());
        tile.setName("Level" + std::to_string(level));
        tile.setActive(true);
        const int column = (level - 1) % columns, row = (level - 1) / columns;
        // Positions are measured from the middle of the grid. With 5 columns, 3 rows and a spacing
        // of 180, level 1 lands at (-360, 180) and level 7, in column 1 and row 1, at (-180, 0).
        if (auto* rect = tile.getComponent<engine::ui::RectTransform>())
            rect->anchoredPosition = {(static_cast<float>(column) - static_cast<float>(columns - 1) / 2.0f) * spacing,
                                      (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(row)) * spacing};
        // The level is captured by value, so each button keeps its own number. The handler is
        // captured as a pointer and must still exist when a tile is tapped.
        if (auto* button = tile.getComponent<engine::ui::Button>())
            button->addListener([this, level] { PlayLevel(level); });
        tiles_.push_back(&tile);
    }
}

void LevelMapHandler::showTile(engine::GameObject& tile, int level) const {
    // A level this build lacks is shown locked, as one not reached yet.
    const bool open = level <= StaticVariables::_iUnlockedLevel() && level <= StaticVariables::LevelsAvailable();
    setText(tile, "Number", std::to_string(level));
    // The best result as the complete page shows it: three star slots, the earned ones filled.
    const int stars = StaticVariables::BestStars(level);
    engine::GameObject* row = tile.findChild("Stars");
    if (row) row->setActive(open);  // a level not reached has no result to show
    // Each star is switched both on and off, since the same tiles are reused: a best of 2 lights
    // slots 1 and 2 and clears slot 3.
    if (row)
        for (int i = 1; i <= 3; ++i)
            if (engine::GameObject* slot = row->findChild("Slot" + std::to_string(i)))
                if (engine::GameObject* star = slot->findChild("Star")) star->setActive(i <= stars);
    if (engine::GameObject* lock = tile.findChild("Lock")) lock->setActive(!open);
    if (auto* button = tile.getComponent<engine::ui::Button>()) button->interactable = open;
}

bool LevelMapHandler::PlayLevel(int level) {
    // The limits match those in showTile, but this method is public and can be reached without a
    // tile's button. With 8 levels unlocked and 6 available, level 7 is refused before any sound
    // or change of selection.
    if (level < 1 || level > StaticVariables::_iUnlockedLevel() || level > StaticVariables::LevelsAvailable())
        return false;
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    StaticVariables::_iSelectedLevel(level);
    // A reload without the menu flag goes straight into the selected level.
    engine::Engine::current().scenes().reloadActiveScene();
    return true;
}

void LevelMapOpener::describe(engine::SchemaBuilder<LevelMapOpener>& s) {
    s.method("OpenLevelMap", &LevelMapOpener::OpenLevelMap);
}

void LevelMapOpener::OpenLevelMap() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    if (LevelMapHandler::_Instance) LevelMapHandler::_Instance->Open();
}
