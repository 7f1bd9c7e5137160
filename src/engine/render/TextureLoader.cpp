/*
 * Turns encoded image bytes into textures and textures into PNG files through the stb libraries.
 * loadTextureFile reads the whole file and passes the bytes on to decodeTexture with the quoted
 * path as the name, so files and downloads share one decoder and one wording of errors.
 */
#include "engine/render/TextureLoader.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Texture> decodeTexture(std::span<const uint8_t> bytes, std::string_view what) {
    // The decoder takes the length as an int, so a larger buffer has to be refused before the cast
    // below.
    if (bytes.size() > static_cast<size_t>(INT32_MAX))
        throw ResourceError("the image " + std::string(what) + " is too large");
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels,
                                          STBI_rgb_alpha);
    if (!data)
        throw ResourceError("the image " + std::string(what) + " cannot be read: " + stbi_failure_reason());
    // Four channels were requested, so the size is w * h * 4 even for a picture stored without
    // alpha. The copy comes first because the next line frees the decoder's memory.
    std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(rgba));
}

std::shared_ptr<Texture> loadTextureFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ResourceError("cannot read the image '" + file.string() + "'");
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string what = "'";
    what += file.string();
    what += '\'';
    return decodeTexture(bytes, what);
}

void writePng(const Texture& image, const std::filesystem::path& file) {
    if (image.width() <= 0 || image.height() <= 0)
        throw std::runtime_error("cannot write the empty picture to '" + file.string() + "'");
    // The last argument is the length of a row in bytes; rows lie packed without padding.
    if (!stbi_write_png(file.string().c_str(), image.width(), image.height(), 4, image.pixels().data(),
                        image.width() * 4))
        throw std::runtime_error("cannot write the picture to '" + file.string() + "'");
}

}  // namespace engine
