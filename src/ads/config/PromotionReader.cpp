// The promotion document: the menu ad and the exit pop-up's image, chosen per app.

#include "ads/AdManager.h"
#include "ads/config/ConfigReaders.h"
#include "platform/log/Log.h"

// Links are written to the manager as they are found, so a stop halfway leaves the earlier ones
// set: with "mimg" present and "linkto" missing, MenuAdImgLink is already new when false comes
// back.
bool readPromotion(const pugi::xml_node& games, const std::string& appId, AdManager& m) {
    // An empty id, or an id without an element, gives a null node, which sends the lookup on to
    // "common".
    pugi::xml_node app = appId.empty() ? pugi::xml_node() : games.child(appId.c_str());
    if (!app) app = games.child("common");
    auto stop = [](const std::string& why) {
        platform::log::error("promotion document: " + why + "; no promotion image is fetched");
        return false;
    };
    if (!app) return stop("there is no element \"" + appId + "\" or \"common\"");
    const pugi::xml_attribute image = app.attribute("mimg");
    if (!image) return stop("attribute \"mimg\" of \"" + std::string(app.name()) + "\" is missing");
    m.MenuAdImgLink = image.value();
    const pugi::xml_attribute link = app.attribute("linkto");
    if (!link) return stop("attribute \"linkto\" of \"" + std::string(app.name()) + "\" is missing");
    m.MenuAdLinkTo = link.value();
    const pugi::xml_attribute exitImage = app.attribute("Eimg");
    // The exit pair is optional: without "Eimg" both exit links keep their old values and the
    // reading succeeds.
    if (!exitImage) return true;
    m.ExitAdImgLink = exitImage.value();
    const pugi::xml_attribute exitLink = app.attribute("Elinkto");
    if (!exitLink) return stop("attribute \"Elinkto\" of \"" + std::string(app.name()) + "\" is missing");
    m.ExitAdLinkTo = exitLink.value();
    return true;
}
