#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "pagekit/Page.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine

// The level map: one tile per level, in rows, showing its number, whether it is open and the
// stars it has given. A tap on an open tile plays that level; a locked tile does nothing.
class LevelMapHandler : public Page<LevelMapHandler> {
public:
    static LevelMapHandler* _Instance;

    engine::Ref<engine::GameObject> MapObj;
    engine::Ref<engine::GameObject> Grid;          // the tiles' parent
    engine::Ref<engine::GameObject> TileTemplate;  // hidden; copied once per level
    int columns = 5;
    float spacing = 180.0f;  // canvas pixels between tile centres

    LevelMapHandler() : Page(_Instance) {}
    void Open();
    void Close();
    // Plays `level` when it is open; returns whether it did.
    bool PlayLevel(int level);
    // The tiles, level 1 first, once the map has been opened.
    const std::vector<engine::GameObject*>& Tiles() const { return tiles_; }
    static void describe(engine::SchemaBuilder<LevelMapHandler>& s);

protected:
    void hideOnCreate() override;

private:
    void buildTiles();
    void showTile(engine::GameObject& tile, int level) const;

    std::vector<engine::GameObject*> tiles_;
};

// Opens the level map from a button of another page.
class LevelMapOpener : public engine::Component {
public:
    void OpenLevelMap();
    static void describe(engine::SchemaBuilder<LevelMapOpener>& s);
};
