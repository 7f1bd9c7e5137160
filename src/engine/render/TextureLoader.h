#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

namespace engine {

class Texture;

// Reads a PNG (or JPEG, BMP, TGA) file into an RGBA image. Throws ResourceError naming the file.
std::shared_ptr<Texture> loadTextureFile(const std::filesystem::path& file);
// Decodes an image held in memory (a download); `what` names it in the error message.
std::shared_ptr<Texture> decodeTexture(std::span<const uint8_t> bytes, std::string_view what);
// Writes an image as PNG. Throws std::runtime_error naming the file when it cannot.
void writePng(const Texture& image, const std::filesystem::path& file);

}  // namespace engine
