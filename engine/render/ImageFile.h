#pragma once
// PNG reading and writing (stb). Images are RGBA8, bottom row first.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color32.h"

namespace zk {

struct ImageData {
    int width = 0, height = 0;
    std::vector<Color32> pixels;  ///< bottom row first
    Color32 at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

/// Transitional: the old name of ImageData, kept until every caller says
/// ImageData. The UI module's Image component wants zk::Image for itself.
using Image = ImageData;

bool ReadPng(const std::string& path, ImageData& out);
/// Creates missing parent folders. False (and a logged reason) on failure.
bool WritePng(const std::string& path, const ImageData& image);
/// The PNG file's bytes; empty for an empty image.
std::vector<uint8_t> EncodePng(const ImageData& image);

}  // namespace zk
