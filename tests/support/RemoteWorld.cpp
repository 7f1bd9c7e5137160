/*
 * Runs the game against a local HTTP server and waits for its downloads. The constructor points
 * the settings at the server; a test then serves its documents, calls boot() and steps frames with
 * settle() or framesUntilMenuLoads(). Both waits mix game frames with short real sleeps, because
 * the server answers on a thread of its own.
 */
#include "support/RemoteWorld.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "ads/AdManager.h"
#include "ads/config/Downloads.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"

namespace testing_support {

RemoteWorld::RemoteWorld() : server_(std::make_unique<LocalServer>()), world_(std::make_unique<TestWorld>()) {
    world_->settings().set("config_host", server_->base());
    world_->settings().set("promotion_endpoint", server_->base());
    world_->settings().set("reachability", "local");
}

RemoteWorld::~RemoteWorld() {
    // The engine (and its transfers) go before the server.
    world_.reset();
}

AdManager& RemoteWorld::manager() { return *AdManager::instance; }

void RemoteWorld::serveCommon(const std::string& xml, const std::string& contentType) {
    server_->serve("/ads2018/allcomman.xml", xml, contentType);
}

void RemoteWorld::servePromotion(const std::string& xml, const std::string& contentType) {
    server_->serve("/PromotionXmls/Casual.xml", xml, contentType);
}

std::string RemoteWorld::png(int w, int h, uint32_t rgba) {
    std::vector<uint8_t> pixels;
    // Red comes first and alpha last: 0x3366ccff becomes the bytes 33, 66, cc, ff.
    for (int i = 0; i < w * h; ++i)
        for (int shift : {24, 16, 8, 0}) pixels.push_back(static_cast<uint8_t>(rgba >> shift));
    TempDir dir;
    const auto file = dir.path() / "image.png";
    engine::writePng(engine::Texture(w, h, std::move(pixels)), file);
    // Declared after dir, so the stream closes before the folder is removed.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RemoteWorld::boot() { world_->engine().scenes().loadSceneNow(0); }

bool RemoteWorld::settle() {
    DownloadSystem* downloads = world_->engine().system<DownloadSystem>();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Counts idle frames in a row. One busy frame sets it back to 0, so a download that starts
    // when another ends is still waited for.
    int quiet = 0;
    while (quiet < 5 && std::chrono::steady_clock::now() < deadline) {
        world_->frames(1);
        quiet = downloads->client().inFlight() == 0 ? quiet + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return quiet >= 5;
}

int RemoteWorld::framesUntilMenuLoads(int limit) {
    for (int i = 1; i <= limit; ++i) {
        world_->frames(1);
        // Frames count from 1, and -1 means the limit ran out first.
        if (manager().IsMenuLoaded) return i;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
}

}  // namespace testing_support
