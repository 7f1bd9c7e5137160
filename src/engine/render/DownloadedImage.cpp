/*
 * Checks downloaded image bytes in steps of rising cost, signature, byte count, then header
 * dimensions, and passes them to decodeTexture only when all hold. Each failed check throws a
 * ResourceError that names the image.
 */
#include "engine/render/DownloadedImage.h"

#include <algorithm>
#include <string>

#include <stb_image.h>

#include "engine/core/Resources.h"
#include "engine/render/TextureLoader.h"

namespace engine {
namespace {

bool isPng(std::span<const uint8_t> b) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first, so a shorter input is never read past its end.
    return b.size() >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), b.begin());
}

bool isJpeg(std::span<const uint8_t> b) { return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff; }

}  // namespace

std::shared_ptr<Texture> decodeDownloadedImage(std::span<const uint8_t> bytes, std::string_view what,
                                               int largestSide) {
    const std::string name(what);
    if (!isPng(bytes) && !isJpeg(bytes)) throw ResourceError("the image " + name + " is not a PNG or JPEG file");
    // stb_image takes the length as an int, so the limit must hold before the cast below.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw ResourceError("the image " + name + " is too large");
    int w = 0, h = 0, channels = 0;
    // Reads only the header for the dimensions; no pixels are decoded here.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels))
        throw ResourceError("the image " + name + " cannot be read: " + stbi_failure_reason());
    // The limit is inclusive: with 4096, a 4096 x 4096 image passes and a 4097 x 1 image is
    // refused.
    if (w <= 0 || h <= 0 || w > largestSide || h > largestSide)
        throw ResourceError("the image " + name + " is " + std::to_string(w) + " x " + std::to_string(h) +
                            " pixels; at most " + std::to_string(largestSide) + " x " +
                            std::to_string(largestSide) + " are taken");
    return decodeTexture(bytes, what);
}

}  // namespace engine
