#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Sequence.h"
#include "engine/core/System.h"
#include "platform/http/HttpClient.h"

namespace engine {
class Engine;
class Texture;
}  // namespace engine

// Decoded promotion images held at once are bounded together: each is kept at most at the size
// of the canvas it is drawn on, and one that would take the total past the limit is refused.
class ImageBudget {
public:
    static constexpr size_t kDefaultBytes = 64u << 20;

    explicit ImageBudget(size_t limit = kDefaultBytes) : limit_(limit) {}
    size_t limit() const { return limit_; }
    // What the images still in use take.
    size_t held() const;
    bool admits(size_t bytes) const { return held() + bytes <= limit_; }
    void hold(const std::shared_ptr<engine::Texture>& texture);

private:
    size_t limit_;
    std::vector<std::weak_ptr<engine::Texture>> held_;
};

// The game's HTTP client as a part of the engine: transfers move on once a frame, before the
// sequences that wait for them, and whatever is still in flight is cancelled with the engine.
class DownloadSystem : public engine::System {
public:
    explicit DownloadSystem(platform::http::Limits limits = {}) : client_(std::make_unique<platform::http::Client>(limits)) {}

    void beginFrame() override { client_->poll(); }
    platform::http::Client& client() { return *client_; }
    // New bounds for later transfers; the ones in flight are cancelled.
    void setLimits(const platform::http::Limits& limits) {
        client_ = std::make_unique<platform::http::Client>(limits);
    }

    // The running engine's system, or null when it has none.
    static DownloadSystem* find();

    ImageBudget& imageBudget() { return imageBudget_; }

private:
    std::unique_ptr<platform::http::Client> client_;
    ImageBudget imageBudget_;
};

// Starts a GET through the running engine's client. With no client the download has already
// failed with a network error.
platform::http::Download startDownload(const std::string& url, platform::http::Kind kind);

// In a sequence: `const auto& answer = co_await WaitForDownload{download};` resumes on the
// frame loop once the transfer has finished, whatever the outcome.
struct WaitForDownload {
    const platform::http::Download& download;

    bool await_ready() const { return download.done(); }
    void await_suspend(engine::Sequence::Handle h) const {
        engine::WakeCondition wake;
        wake.kind = engine::WakeCondition::Kind::Predicate;
        wake.predicate = [d = &download] { return d->done(); };
        engine::detail::suspendWith(h, std::move(wake));
    }
    const platform::http::Response& await_resume() const { return download.response(); }
};

// A finished image download: the picture, or why there is none.
struct DownloadedImage {
    std::shared_ptr<engine::Texture> texture;
    std::string error;
};
DownloadedImage decodeImageResponse(const platform::http::Response& response, const std::string& url);
