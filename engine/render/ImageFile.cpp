/*
 * Converts between PNG data and ImageData through stb. stb works with the top row first while
 * ImageData keeps the bottom row first, so each function flips the rows on the way. Both writers
 * refuse an image whose pixel count does not match its size.
 */
#include "engine/render/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace zk {

bool ReadPng(const std::string& path, ImageData& out) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so each pixel fills one
    // Color32.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("[ReadPng] " + path + ": " + stbi_failure_reason());
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w) * h);
    const size_t row = static_cast<size_t>(w) * 4;
    // File row y lands in image row h - 1 - y: with h = 3, row 0 goes to row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(&out.pixels[static_cast<size_t>(h - 1 - y) * w], data + y * row, row);
    stbi_image_free(data);
    return true;
}

bool WritePng(const std::string& path, const ImageData& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
        Log::Error("[WritePng] " + path + ": empty or malformed image");
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. ec only keeps create_directories from throwing; a
    // folder that is still missing makes the write below fail.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Writing bottom row first with a negative stride flips to PNG's top-down order.
    const int stride = image.width * 4;
    const auto* last = reinterpret_cast<const unsigned char*>(
        &image.pixels[static_cast<size_t>(image.height - 1) * image.width]);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, last, -stride)) {
        Log::Error("[WritePng] " + path + ": cannot write");
        return false;
    }
    return true;
}

std::vector<uint8_t> EncodePng(const ImageData& image) {
    std::vector<uint8_t> bytes;
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        return bytes;
    const int stride = image.width * 4;
    // For a 4 x 3 image this is pixel 8, the start of the top row, and the stride of -16 bytes
    // steps down from there.
    const auto* last = reinterpret_cast<const unsigned char*>(
        &image.pixels[static_cast<size_t>(image.height - 1) * image.width]);
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<uint8_t>*>(context);
            const auto* p = static_cast<const uint8_t*>(data);
            // stb may hand over the file in several pieces, so each one is appended.
            out->insert(out->end(), p, p + size);
        },
        &bytes, image.width, image.height, 4, last, -stride);
    return bytes;
}

}  // namespace zk
