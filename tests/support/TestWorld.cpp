/*
 * Builds the surroundings a test needs and takes them down again: temporary folders, captured logs
 * and links, and a whole engine with a scripted ad network. The captures and TestWorld replace
 * something shared by the whole program on construction and put the previous one back on
 * destruction, so overlapping ones of a kind must end in the reverse order of their making.
 */
#include "support/TestWorld.h"

#include <atomic>
#include <fstream>
#include <random>

#include "session/EngineSetup.h"
#include "session/GameSession.h"
#include "engine/audio/AudioModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/core/Prefs.h"

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The random number keeps apart test programs running side by side; the counter keeps apart
    // the folders of one program.
    path_ = std::filesystem::temp_directory_path() /
            ("pinflow-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code form does not throw when a file cannot be removed, since an exception leaving
    // a destructor would end the program.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::filesystem::path& relative, std::string_view content) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

LogCapture::LogCapture() : wasEnabled_(platform::log::enabled()) {
    previous_ = platform::log::setSink(
        [this](platform::log::Level, std::string_view line) { lines_.emplace_back(line); });
    platform::log::setEnabled(true);
}

LogCapture::~LogCapture() {
    platform::log::setSink(previous_);
    platform::log::setEnabled(wasEnabled_);
}

bool LogCapture::contains(std::string_view line) const { return count(line) > 0; }

size_t LogCapture::count(std::string_view line) const {
    size_t n = 0;
    // Only whole lines match: "ad" does not count a line "ad loaded".
    for (const auto& l : lines_) n += l == line;
    return n;
}

std::filesystem::path shippedAssets() { return app::defaultAssetsDir(); }

TestWorld::TestWorld() : TestWorld(shippedAssets()) {}

LinkCapture::LinkCapture() {
    class Recording final : public platform::UrlOpener {
    public:
        explicit Recording(std::shared_ptr<std::vector<std::string>> into) : into_(std::move(into)) {}

    protected:
        bool launch(const std::string& url) override {
            into_->push_back(url);
            // Reports success, so that the caller goes on as if the link had opened.
            return true;
        }

    private:
        std::shared_ptr<std::vector<std::string>> into_;
    };
    previous_ = platform::setUrlOpener(std::make_unique<Recording>(opened_));
}

LinkCapture::~LinkCapture() { platform::setUrlOpener(std::move(previous_)); }

TestWorld::TestWorld(std::filesystem::path assets, platform::KeyValueStore* store)
    : activeStore_(store ? store : &store_) {
    // The world's own store is a player who has claimed the first run's welcome gift, so that a
    // boot goes straight to a menu that takes taps; tests of the gift bring a store of their own.
    if (!store) store_.setInt("WelcomeGiftClaimed", 1);
    auto scripted = std::make_unique<platform::mediation::ScriptedNetwork>();
    // The plain pointer is taken before the move, because setSdk receives the ownership and sdk()
    // still needs to reach the network.
    sdk_ = scripted.get();
    previousSdk_ = platform::mediation::setSdk(std::move(scripted));
    app::registerAllComponents();
    engine::Engine::Options options;
    options.assetsDir = std::move(assets);
    options.store = activeStore_;
    options.settings = &settings_;
    engine_ = std::make_unique<engine::Engine>(options);
    app::prepareEngine(*engine_);
    engine_->scenes().setBuildList(app::buildList());
}

TestWorld::~TestWorld() {
    // The game lets go of the network before the network goes.
    engine_.reset();
    platform::mediation::setSdk(std::move(previousSdk_));
}

void TestWorld::loadScene(const std::filesystem::path& file) {
    // The list is cut down to this one file, which makes it index 0 for the load below.
    engine_->scenes().setBuildList({file});
    engine_->scenes().loadSceneNow(0);
}

}  // namespace testing_support
