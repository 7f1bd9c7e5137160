/*
 * Loads two remote documents in independent sequences and passes their values and images on to the
 * ad manager. Both go through LoadDocument, which checks connection, address, transfer, syntax and
 * root element in turn and calls the matching read method only when all of them pass. The read
 * methods fill the manager and then start the image downloads: single ones for the menu and exit
 * ads, a one-at-a-time chain for the promoted games. Since a sequence can outlast the manager,
 * AdManager::instance is looked up again after an image wait.
 */
#include "ads/config/XMLReader.h"

#include "ads/AdManager.h"
#include "ads/ExitPopUp.h"
#include "ads/MenuAdPage.h"
#include "ads/config/ConfigDocument.h"
#include "ads/config/ConfigReaders.h"
#include "ads/config/Downloads.h"
#include "engine/core/Engine.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/render/Texture.h"
#include "platform/app/AppInfo.h"
#include "platform/log/Log.h"

namespace {

using platform::http::Kind;

std::string failure(const platform::http::Response& r) {
    return std::string(platform::http::toString(r.outcome)) + ": " + r.error;
}

}  // namespace

void XMLReader::describe(engine::SchemaBuilder<XMLReader>& s) {
    s.method("ReadAllCommonXmlData", &XMLReader::ReadAllCommonXmlData)
        .method("ReadMenuAdXmlData", &XMLReader::ReadMenuAdXmlData);
}

void XMLReader::onStart() {
    startSequence(LoadAllCommonXML());
    startSequence(LoadMenuAdXML());
}

engine::Sequence XMLReader::LoadAllCommonXML() {
    // This method is no coroutine itself: it fills in the description and returns the sequence of
    // LoadDocument, or an empty one when there is no manager.
    if (!AdManager::instance) return {};
    DocumentFetch fetch;
    fetch.label = "configuration document";
    fetch.root = "GameData";
    fetch.offline = "Network Issue while Loading ALL XML";
    fetch.url = AdManager::instance->AllCommonUrl;
    fetch.addressed = !fetch.url.empty();
    fetch.unaddressed = "no address for the configuration document (setting config_host): built-in values";
    // A document cut short keeps its last value cut short too ("12" of "120"): none of it is used.
    fetch.parseError = [](const std::string&, const std::string& error) {
        platform::log::error("exception ex=" + error);
    };
    // The parsed tree lives in a member because MainNode is merely a handle into it and stays in
    // use after the sequence has ended.
    fetch.document = &commonDocument_;
    fetch.node = &MainNode;
    fetch.read = &XMLReader::ReadAllCommonXmlData;
    return LoadDocument(std::move(fetch));
}

engine::Sequence XMLReader::LoadMenuAdXML() {
    if (!AdManager::instance) return {};
    DocumentFetch fetch;
    fetch.label = "promotion document";
    fetch.root = "games";
    fetch.offline = "Network Issue while Loading ALL XML 2";
    fetch.url = AdManager::instance->MenuAdUrl;
    // Being non-empty is not enough here: an address without a scheme, such as a bare "/path",
    // counts as no address.
    fetch.addressed = fetch.url.find("://") != std::string::npos;
    fetch.unaddressed = "no address for the promotion documents (setting promotion_endpoint): no menu ad";
    fetch.parseError = [](const std::string& url, const std::string& error) {
        platform::log::info("promotion document from " + url + " is not read: " + error);
    };
    fetch.document = &promotionDocument_;
    fetch.node = &MainMenuAdNode;
    fetch.read = &XMLReader::ReadMenuAdXmlData;
    return LoadDocument(std::move(fetch));
}

// The description is taken by value, so it lives in the coroutine's frame and stays valid across
// the wait, along with the reference to its url.
engine::Sequence XMLReader::LoadDocument(DocumentFetch fetch) {
    if (!AdManager::instance) co_return;
    if (!AdManager::instance->isWifi_OR_Data_Availble()) {
        platform::log::error(fetch.offline);
        co_return;
    }
    if (!fetch.addressed) {
        platform::log::info(fetch.unaddressed);
        co_return;
    }
    const std::string& url = fetch.url;
    // Kept as a named local because the awaiter and the response are both references into it; a
    // temporary would be gone while they are still used.
    const platform::http::Download download = startDownload(url, Kind::Document);
    const platform::http::Response& answer = co_await WaitForDownload{download};
    if (!answer.ok()) {
        platform::log::info(std::string(fetch.label) + " not loaded from " + url + ": " + failure(answer));
        co_return;
    }
    const ParsedDocument parsed = parseConfigDocument(answer.text(), *fetch.document);
    // Tested before the document is used at all, since the tree may hold a partial result after a
    // syntax error.
    if (!parsed.parseError.empty()) {
        fetch.parseError(url, parsed.parseError);
        co_return;
    }
    if (!parsed.usable) {
        platform::log::error(std::string(fetch.label) + " from " + url + " is not read: " + parsed.refusal);
        co_return;
    }
    // A document without any element yields a null node with an empty name, so the comparison
    // below turns it away too.
    const pugi::xml_node root = fetch.document->document_element();
    if (std::string_view(root.name()) != fetch.root) {
        platform::log::error(std::string(fetch.label) + " from " + url + " is not read: its root element is \"" +
                             root.name() + "\", not \"" + fetch.root + "\"");
        co_return;
    }
    *fetch.node = root;
    (this->*fetch.read)();
}

// Reads into a copy of the manager's configuration part and writes it back in one assignment. That
// happens even when the reading stopped early, so the rows before the stop take effect.
void XMLReader::ReadAllCommonXmlData() {
    AdManager* manager = AdManager::instance;
    if (!manager || !MainNode) return;
    MoreGamesNode = MainNode.child("moregames");
    CommonConfigActions actions;
    // The raw pointer is enough, as the action is called during readCommonConfig and not kept
    // beyond this method.
    actions.openMenuSceneNow = [manager] { manager->startSequence(manager->OpenMenuScene(0.0f, true)); };
    CommonConfigReading reading = readCommonConfig(MainNode, *manager, actions, engine::Engine::current().random());
    if (reading.restartAdRotation) manager->SetInitialAdIndex();
    // Assigns the CommonConfig base alone and leaves the manager's other members as they are. It
    // must come before the image chain starts, which takes its addresses from the manager.
    static_cast<CommonConfig&>(*manager) = std::move(reading.config);
    if (reading.startImageChain && !manager->MgImgLinkList.empty())
        startSequence(DownloadImg(manager->MgImgLinkList[0], 0));
}

void XMLReader::ReadMenuAdXmlData() {
    AdManager* manager = AdManager::instance;
    if (!manager || !MainMenuAdNode) return;
    // The setting "app_id" takes precedence; the platform's identifier is the fallback.
    const std::string appId =
        engine::Engine::current().settings().get("app_id", platform::AppInfo{}.identifier);
    if (!readPromotion(MainMenuAdNode, appId, *manager)) return;
    if (!manager->MenuAdImgLink.empty()) startSequence(LoadMenuAd());
    if (!manager->ExitAdImgLink.empty()) startSequence(LoadExitAd());
}

engine::Sequence XMLReader::LoadMenuAd() {
    return LoadAdImage({&AdManager::MenuAdImgLink, &AdManager::MenuAdTexture, "menuAd not loaded=", [] {
        if (MenuAdPage::instance) MenuAdPage::instance->SetMenuAdTexture();
        else platform::log::error("no MenuAdPage in the loaded scenes; MenuAdPage.SetMenuAdTexture is skipped");
    }});
}

engine::Sequence XMLReader::LoadExitAd() {
    return LoadAdImage({&AdManager::ExitAdImgLink, &AdManager::ExitAdTexture, "LoadExitAd not loaded=", [] {
        if (ExitPopUp::instance) ExitPopUp::instance->SetExitAdTexture();
        else platform::log::error("no ExitPopUp in the loaded scenes; ExitPopUp.SetExitAdTexture is skipped");
    }});
}

// Shared by both ad images: pointers to members say which address to read and which texture to
// fill. The address is copied before the wait, so the log and the decoding name the one that was
// requested.
engine::Sequence XMLReader::LoadAdImage(AdImageFetch fetch) {
    const std::string url = AdManager::instance ? AdManager::instance->*fetch.link : std::string();
    const platform::http::Download download = startDownload(url, Kind::Image);
    const DownloadedImage image = decodeImageResponse(co_await WaitForDownload{download}, url);
    if (!image.texture) {
        platform::log::error(fetch.failure + image.error);
        co_return;
    }
    if (!AdManager::instance) co_return;
    // Stored before the callback runs, so the page told of the image finds it in the manager.
    AdManager::instance->*fetch.texture = image.texture;
    fetch.arrived();
}

int XMLReader::IsFoundMGLink(int Index) const {
    const AdManager* m = AdManager::instance;
    if (!m || Index < 0 || static_cast<size_t>(Index) >= m->MgImgLinkList.size()) return -1;
    const std::string& address = m->MgImgLinkList[static_cast<size_t>(Index)];
    // A match needs the same address and a texture already present. For addresses a, b, a with
    // image 0 loaded, index 2 gives 0; had image 0 failed, the result is -1 and the address is
    // fetched again.
    for (size_t i = 0; i < m->MgImgLinkList.size(); ++i) {
        if (static_cast<int>(i) == Index) continue;
        if (m->MgImgLinkList[i] == address && i < m->MgImgList.size() && m->MgImgList[i]) return static_cast<int>(i);
    }
    return -1;
}

engine::Sequence XMLReader::DownloadImg(std::string url, int Index) {
    AdManager* m = AdManager::instance;
    if (!m) co_return;
    const int duplicate = IsFoundMGLink(Index);
    NextMGIndex = Index + 1;
    const auto slot = static_cast<size_t>(Index);
    // A repeated address shares the texture already loaded, which saves a transfer and a second
    // decoding.
    if (duplicate >= 0) {
        m->MgImgList[slot] = m->MgImgList[static_cast<size_t>(duplicate)];
    } else {
        const platform::http::Download download = startDownload(url, Kind::Image);
        const DownloadedImage image = decodeImageResponse(co_await WaitForDownload{download}, url);
        m = AdManager::instance;
        if (!m) co_return;
        // A failed image leaves its entry empty, so its tile stays hidden.
        if (!image.texture) platform::log::info("promoted game image " + url + " not loaded: " + image.error);
        // The bound is tested again because the manager's lists may have changed during the wait.
        if (image.texture && slot < m->MgImgList.size()) m->MgImgList[slot] = image.texture;
    }
    // The chain goes on after a failed image too, and ends at the shorter of the two lists: with 3
    // images and 2 targets, indices 0 and 1 are fetched.
    const auto next = static_cast<size_t>(NextMGIndex);
    if (next < m->MgLinkToList.size() && next < m->MgImgLinkList.size())
        startSequence(DownloadImg(m->MgImgLinkList[next], NextMGIndex));
}
