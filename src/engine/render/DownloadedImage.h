#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace engine {

class Texture;

// The largest side a downloaded image may have.
inline constexpr int kLargestDownloadedImageSide = 4096;

// Decodes an image that came over the network: PNG or JPEG only, recognised by its first
// bytes, and its size read from the header before any pixel is decoded, so a small file that
// claims a huge picture is refused without the memory ever being taken. Throws ResourceError
// naming `what` and the reason.
std::shared_ptr<Texture> decodeDownloadedImage(std::span<const uint8_t> bytes, std::string_view what,
                                               int largestSide = kLargestDownloadedImageSide);

}  // namespace engine
