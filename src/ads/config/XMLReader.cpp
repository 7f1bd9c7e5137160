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
    if (!AdManager::instance) co_return;
    if (!AdManager::instance->isWifi_OR_Data_Availble()) {
        platform::log::error("Network Issue while Loading ALL XML");
        co_return;
    }
    const std::string url = AdManager::instance->AllCommonUrl;
    if (url.empty()) {
        platform::log::info("no address for the configuration document (setting config_host): built-in values");
        co_return;
    }
    const platform::http::Download download = startDownload(url, Kind::Document);
    const platform::http::Response& answer = co_await WaitForDownload{download};
    if (!answer.ok()) {
        platform::log::info("configuration document not loaded from " + url + ": " + failure(answer));
        co_return;
    }
    const ParsedDocument parsed = parseConfigDocument(answer.text(), commonDocument_);
    // A document cut short keeps its last value cut short too ("12" of "120"): none of it is used.
    if (!parsed.parseError.empty()) {
        platform::log::error("exception ex=" + parsed.parseError);
        co_return;
    }
    if (!parsed.usable) {
        platform::log::error("configuration document from " + url + " is not read: " + parsed.refusal);
        co_return;
    }
    const pugi::xml_node root = commonDocument_.document_element();
    if (std::string_view(root.name()) != "GameData") {
        platform::log::error("configuration document from " + url + " is not read: its root element is \"" +
                             root.name() + "\", not \"GameData\"");
        co_return;
    }
    MainNode = root;
    ReadAllCommonXmlData();
}

void XMLReader::ReadAllCommonXmlData() {
    AdManager* manager = AdManager::instance;
    if (!manager || !MainNode) return;
    MoreGamesNode = MainNode.child("moregames");
    CommonConfigActions actions;
    actions.openMenuSceneNow = [manager] { manager->startSequence(manager->OpenMenuScene(0.0f, true)); };
    actions.startImageChain = [this, manager] {
        if (!manager->MgImgLinkList.empty()) startSequence(DownloadImg(manager->MgImgLinkList[0], 0));
    };
    readCommonConfig(MainNode, *manager, actions, engine::Engine::current().random());
}

engine::Sequence XMLReader::LoadMenuAdXML() {
    if (!AdManager::instance) co_return;
    if (!AdManager::instance->isWifi_OR_Data_Availble()) {
        platform::log::error("Network Issue while Loading ALL XML 2");
        co_return;
    }
    const std::string url = AdManager::instance->MenuAdUrl;
    if (url.find("://") == std::string::npos) {
        platform::log::info("no address for the promotion documents (setting promotion_endpoint): no menu ad");
        co_return;
    }
    const platform::http::Download download = startDownload(url, Kind::Document);
    const platform::http::Response& answer = co_await WaitForDownload{download};
    if (!answer.ok()) {
        platform::log::info("promotion document not loaded from " + url + ": " + failure(answer));
        co_return;
    }
    const ParsedDocument parsed = parseConfigDocument(answer.text(), promotionDocument_);
    if (!parsed.parseError.empty()) {
        platform::log::info("promotion document from " + url + " is not read: " + parsed.parseError);
        co_return;
    }
    if (!parsed.usable) {
        platform::log::error("promotion document from " + url + " is not read: " + parsed.refusal);
        co_return;
    }
    const pugi::xml_node root = promotionDocument_.document_element();
    if (std::string_view(root.name()) != "games") {
        platform::log::error("promotion document from " + url + " is not read: its root element is \"" +
                             root.name() + "\", not \"games\"");
        co_return;
    }
    MainMenuAdNode = root;
    ReadMenuAdXmlData();
}

void XMLReader::ReadMenuAdXmlData() {
    AdManager* manager = AdManager::instance;
    if (!manager || !MainMenuAdNode) return;
    const std::string appId =
        engine::Engine::current().settings().get("app_id", platform::AppInfo{}.identifier);
    if (!readPromotion(MainMenuAdNode, appId, *manager)) return;
    if (!manager->MenuAdImgLink.empty()) startSequence(LoadMenuAd());
    if (!manager->ExitAdImgLink.empty()) startSequence(LoadExitAd());
}

engine::Sequence XMLReader::LoadMenuAd() {
    const std::string url = AdManager::instance ? AdManager::instance->MenuAdImgLink : std::string();
    const platform::http::Download download = startDownload(url, Kind::Image);
    const DownloadedImage image = decodeImageResponse(co_await WaitForDownload{download}, url);
    if (!image.texture) {
        platform::log::error("menuAd not loaded=" + image.error);
        co_return;
    }
    if (!AdManager::instance) co_return;
    AdManager::instance->MenuAdTexture = image.texture;
    if (MenuAdPage::instance) MenuAdPage::instance->SetMenuAdTexture();
    else platform::log::error("no MenuAdPage in the loaded scenes; MenuAdPage.SetMenuAdTexture is skipped");
}

engine::Sequence XMLReader::LoadExitAd() {
    const std::string url = AdManager::instance ? AdManager::instance->ExitAdImgLink : std::string();
    const platform::http::Download download = startDownload(url, Kind::Image);
    const DownloadedImage image = decodeImageResponse(co_await WaitForDownload{download}, url);
    if (!image.texture) {
        platform::log::error("LoadExitAd not loaded=" + image.error);
        co_return;
    }
    if (!AdManager::instance) co_return;
    AdManager::instance->ExitAdTexture = image.texture;
    if (ExitPopUp::instance) ExitPopUp::instance->SetExitAdTexture();
    else platform::log::error("no ExitPopUp in the loaded scenes; ExitPopUp.SetExitAdTexture is skipped");
}

int XMLReader::IsFoundMGLink(int Index) const {
    const AdManager* m = AdManager::instance;
    if (!m || Index < 0 || static_cast<size_t>(Index) >= m->MgImgLinkList.size()) return -1;
    const std::string& address = m->MgImgLinkList[static_cast<size_t>(Index)];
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
    if (duplicate >= 0) {
        m->MgImgList[slot] = m->MgImgList[static_cast<size_t>(duplicate)];
    } else {
        const platform::http::Download download = startDownload(url, Kind::Image);
        const DownloadedImage image = decodeImageResponse(co_await WaitForDownload{download}, url);
        m = AdManager::instance;
        if (!m) co_return;
        // A failed image leaves its entry empty, so its tile stays hidden.
        if (!image.texture) platform::log::info("promoted game image " + url + " not loaded: " + image.error);
        if (image.texture && slot < m->MgImgList.size()) m->MgImgList[slot] = image.texture;
    }
    const auto next = static_cast<size_t>(NextMGIndex);
    if (next < m->MgLinkToList.size() && next < m->MgImgLinkList.size())
        startSequence(DownloadImg(m->MgImgLinkList[next], NextMGIndex));
}
