#pragma once
// PNG reading and writing (stb). Images are RGBA8, bottom row first.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color32.h"

namespace zk {

struct Image {
    int width = 0, height = 0;
    std::vector<Color32> pixels;  ///< bottom row first
    Color32 at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

bool ReadPng(const std::string& path, Image& out);
/// Creates missing parent folders. False (and a logged reason) on failure.
bool WritePng(const std::string& path, const Image& image);
/// The PNG file's bytes; empty for an empty image.
std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace zk
