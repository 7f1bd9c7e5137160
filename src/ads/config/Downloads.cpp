/*
 * Starts downloads through the running engine's client and turns finished image responses into
 * textures under a shared memory budget. An image response is first measured, then checked against
 * what live textures already take, and only then decoded and entered in the budget. The budget
 * holds weak references, so a texture's memory counts as free again once its last owner lets go.
 */
#include "ads/config/Downloads.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/DownloadedImage.h"
#include "engine/render/Texture.h"

DownloadSystem* DownloadSystem::find() {
    return engine::Engine::exists() ? engine::Engine::current().system<DownloadSystem>() : nullptr;
}

platform::http::Download startDownload(const std::string& url, platform::http::Kind kind) {
    if (DownloadSystem* downloads = DownloadSystem::find()) return downloads->client().get(url, kind);
    return platform::http::Download::failed(url, platform::http::Outcome::NetworkError,
                                            "this game runs without an HTTP client");
}

namespace {

// No promotion is drawn larger than the canvas the pages are laid out on.
constexpr engine::ImageSize kCanvas{1080, 1920};

// Adding half a megabyte before the shift rounds to the nearest one: 1572864 bytes, or 1.5 MB,
// gives "2 MB".
std::string megabytes(size_t bytes) { return std::to_string((bytes + (1u << 19)) >> 20) + " MB"; }

}  // namespace

size_t ImageBudget::held() const {
    size_t total = 0;
    for (const auto& weak : held_)
        if (const auto texture = weak.lock()) total += texture->pixels().size();
    return total;
}

void ImageBudget::hold(const std::shared_ptr<engine::Texture>& texture) {
    // Entries of released textures are dropped at each new one, so the list does not grow with
    // every image ever loaded.
    std::erase_if(held_, [](const std::weak_ptr<engine::Texture>& weak) { return weak.expired(); });
    held_.push_back(texture);
}

DownloadedImage decodeImageResponse(const platform::http::Response& response, const std::string& url) {
    if (!response.ok()) return {nullptr, response.error};
    const std::string what = "from " + url;
    try {
        DownloadSystem* downloads = DownloadSystem::find();
        if (downloads) {
            ImageBudget& budget = downloads->imageBudget();
            // The size is worked out with the same canvas limit that the decoding below uses, so
            // the budget is asked about the size to be kept, not the size sent.
            const engine::ImageSize kept = engine::keptSize(engine::downloadedImageSize(response.body, what), kCanvas);
            if (!budget.admits(kept.bytes()))
                return {nullptr, "the image " + what + " would need " + megabytes(kept.bytes()) + " decoded, with " +
                                     megabytes(budget.held()) + " of the " + megabytes(budget.limit()) +
                                     " for promotion images already held"};
        }
        auto texture = engine::decodeDownloadedImage(response.body, what, kCanvas);
        if (downloads) downloads->imageBudget().hold(texture);
        return {std::move(texture), {}};
    } catch (const engine::ResourceError& e) {
        // A ResourceError from measuring or decoding becomes the error text of a result without a
        // texture; callers test the texture to tell the cases apart.
        return {nullptr, e.what()};
    }
}
