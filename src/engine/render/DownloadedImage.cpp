/*
 * Turns the bytes of a PNG or JPEG into a Texture no larger than its caller needs. The header is
 * judged first: downloadedImageSize refuses other formats and oversized pictures before
 * decodeDownloadedImage lets any pixel be decoded. The decoded picture is then compared with the
 * size keptSize chooses and resampled only if the two differ.
 */
#include "engine/render/DownloadedImage.h"

#include <algorithm>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_resize.h>

#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"

namespace engine {
namespace {

bool isPng(std::span<const uint8_t> b) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first because std::equal reads eight bytes from `b` without knowing
    // where it ends.
    return b.size() >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), b.begin());
}

bool isJpeg(std::span<const uint8_t> b) { return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff; }

}  // namespace

ImageSize keptSize(ImageSize image, ImageSize fit) {
    if (image.width <= fit.width && image.height <= fit.height) return image;
    // The smaller ratio keeps both sides inside `fit`: 400 x 200 into 100 x 100 gives 0.25, so 100
    // x 50.
    const double scale = std::min(static_cast<double>(fit.width) / image.width, static_cast<double>(fit.height) / image.height);
    // Truncation can reach zero on a thin picture: 1000 x 1 scaled by 0.1 has height 0, which is
    // raised to 1.
    return {std::max(1, static_cast<int>(image.width * scale)), std::max(1, static_cast<int>(image.height * scale))};
}

ImageSize downloadedImageSize(std::span<const uint8_t> bytes, std::string_view what, int largestSide) {
    const std::string name(what);
    if (!isPng(bytes) && !isJpeg(bytes)) throw ResourceError("the image " + name + " is not a PNG or JPEG file");
    // stb_image takes the length as an int, so the cast further down must not overflow.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw ResourceError("the image " + name + " is too large");
    int w = 0, h = 0, channels = 0;
    // A PNG says its size in its first chunk; read there, a picture too large for the decoder to
    // look at is still named by its size.
    if (isPng(bytes) && bytes.size() >= 24) {
        // Reads four bytes, highest first. The top byte is widened before its shift, so a side of
        // 2^31 or more stays positive and fails the limit instead of turning negative.
        auto big = [&](size_t at) {
            return static_cast<int64_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
        };
        const int64_t pw = big(16), ph = big(20);
        if (pw > largestSide || ph > largestSide)
            throw ResourceError("the image " + name + " is " + std::to_string(pw) + " x " + std::to_string(ph) +
                                " pixels; at most " + std::to_string(largestSide) + " x " + std::to_string(largestSide) +
                                " are taken");
    }
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels))
        throw ResourceError("the image " + name + " cannot be read: " + stbi_failure_reason());
    // For a JPEG this is the first check against the limit.
    if (w <= 0 || h <= 0 || w > largestSide || h > largestSide)
        throw ResourceError("the image " + name + " is " + std::to_string(w) + " x " + std::to_string(h) +
                            " pixels; at most " + std::to_string(largestSide) + " x " +
                            std::to_string(largestSide) + " are taken");
    return {w, h};
}

std::shared_ptr<Texture> decodeDownloadedImage(std::span<const uint8_t> bytes, std::string_view what, ImageSize fit,
                                               int largestSide) {
    const ImageSize size = downloadedImageSize(bytes, what, largestSide);
    std::shared_ptr<Texture> texture = decodeTexture(bytes, what);
    const ImageSize kept = keptSize(size, fit);
    if (kept.width == texture->width() && kept.height == texture->height()) return texture;
    // Four bytes a pixel, matching the 4 channels passed to the resize; its zero strides mean rows
    // without padding.
    std::vector<uint8_t> small(kept.bytes());
    if (!stbir_resize_uint8(texture->pixels().data(), texture->width(), texture->height(), 0, small.data(), kept.width,
                            kept.height, 0, 4))
        throw ResourceError("the image " + std::string(what) + " cannot be scaled down");
    texture->setPixels(kept.width, kept.height, std::move(small));
    return texture;
}

}  // namespace engine
