#pragma once

#include <string>

#include <pugixml.hpp>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

class AdManager;

// Fetches the two remote documents at start-up, side by side, and copies their values into the
// manager: the common configuration document (pop-up levels, ad switches, promoted games) and
// the promotion document (the menu ad and the exit pop-up's image). Then it fetches the images
// they name. It lives with the persistent start-up objects and runs once per run; nothing of
// the documents is stored.
class XMLReader : public engine::Component {
public:
    pugi::xml_node MainNode;        // "GameData" of the common document
    pugi::xml_node MainMenuAdNode;  // "games" of the promotion document
    pugi::xml_node MoreGamesNode;   // "moregames" of the common document
    int NextMGIndex = 0;

    engine::Sequence LoadAllCommonXML();
    engine::Sequence LoadMenuAdXML();
    void ReadAllCommonXmlData();
    void ReadMenuAdXmlData();
    engine::Sequence LoadMenuAd();
    engine::Sequence LoadExitAd();
    // One step of the promoted games' image chain: the image at `Index`, then the next one.
    engine::Sequence DownloadImg(std::string url, int Index);
    // The index of an image already fetched from the same address as the one at `Index`, or -1.
    int IsFoundMGLink(int Index) const;

    static void describe(engine::SchemaBuilder<XMLReader>& s);

protected:
    void onStart() override;

private:
    pugi::xml_document commonDocument_;
    pugi::xml_document promotionDocument_;
};
