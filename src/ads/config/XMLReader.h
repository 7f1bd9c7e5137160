#pragma once

#include <functional>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

class AdManager;
namespace engine {
class Texture;
}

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
    // How one remote document is fetched, checked and handed to its reader.
    struct DocumentFetch {
        const char* label = "";  // in the log lines
        const char* root = "";   // the root element it must have
        const char* offline = "";
        std::string url;
        bool addressed = false;
        const char* unaddressed = "";
        std::function<void(const std::string& url, const std::string& error)> parseError;
        pugi::xml_document* document = nullptr;
        pugi::xml_node* node = nullptr;
        void (XMLReader::*read)() = nullptr;
    };
    engine::Sequence LoadDocument(DocumentFetch fetch);

    // One of the manager's ad images: its address, where it lands, and the page told of it.
    struct AdImageFetch {
        std::string AdManager::*link;
        std::shared_ptr<engine::Texture> AdManager::*texture;
        std::string failure;  // the log line's start
        std::function<void()> arrived;
    };
    engine::Sequence LoadAdImage(AdImageFetch fetch);

    pugi::xml_document commonDocument_;
    pugi::xml_document promotionDocument_;
};
