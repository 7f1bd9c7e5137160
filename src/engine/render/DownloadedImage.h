#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace engine {

class Texture;

// The largest side a downloaded image may have.
inline constexpr int kLargestDownloadedImageSide = 4096;

struct ImageSize {
    int width = 0, height = 0;
    // What the decoded pixels take.
    size_t bytes() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }
};

// The size a downloaded image is kept at: its own, or shrunk (keeping its shape) to fit within
// `fit` when it is larger, since it is never drawn larger than that.
ImageSize keptSize(ImageSize image, ImageSize fit);

// The size a downloaded image's header declares, checked: PNG or JPEG only, recognised by its
// first bytes, within `largestSide`. Throws ResourceError naming `what` and the reason.
ImageSize downloadedImageSize(std::span<const uint8_t> bytes, std::string_view what,
                              int largestSide = kLargestDownloadedImageSide);

// Decodes an image that came over the network, its size checked (above) before any pixel is
// decoded, so a small file that claims a huge picture is refused without the memory ever being
// taken; then shrunk to keptSize(). Throws ResourceError naming `what` and the reason.
std::shared_ptr<Texture> decodeDownloadedImage(std::span<const uint8_t> bytes, std::string_view what,
                                               ImageSize fit = {kLargestDownloadedImageSide, kLargestDownloadedImageSide},
                                               int largestSide = kLargestDownloadedImageSide);

}  // namespace engine
