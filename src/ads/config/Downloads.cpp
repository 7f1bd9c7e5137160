/*
 * Bridges game code and the engine's HTTP client: it looks up the download system, starts
 * transfers through it, and turns a finished answer into a texture or an error text.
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

DownloadedImage decodeImageResponse(const platform::http::Response& response, const std::string& url) {
    if (!response.ok()) return {nullptr, response.error};
    // Bytes that arrive whole may still not decode; the exception becomes an error text, so
    // callers need only test for a null texture.
    try {
        return {engine::decodeDownloadedImage(response.body, "from " + url), {}};
    } catch (const engine::ResourceError& e) {
        return {nullptr, e.what()};
    }
}
