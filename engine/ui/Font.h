#pragma once
// The overlay's type faces: DejaVu Sans regular and bold, read from the
// system's font folder (fonts-dejavu-core) or, when that is missing, from
// the asset folder's "fonts/". Each face keeps one glyph atlas per pixel size,
// built on first use and kept for the rest of the run.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/FontAtlas.h"

namespace zk {

enum class FontStyle : int32_t { Normal = 0, Bold = 1 };

class Font {
public:
    ~Font();

    /// The face for a style; null (logged once) when no font file is found.
    static Font* Get(FontStyle style);
    /// Loads a face from a TrueType file; null when unreadable.
    static std::unique_ptr<Font> Load(const std::string& path);

    /// The atlas at a pixel size (clamped to 4..256); null if packing failed.
    FontAtlas* Atlas(int pixelSize);
    const std::string& path() const { return path_; }

private:
    Font() = default;
    std::string path_;
    std::vector<unsigned char> data_;
    std::unique_ptr<unsigned char[]> info_;  // stbtt_fontinfo, opaque here
    std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

}  // namespace zk
