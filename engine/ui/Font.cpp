/*
 * Reads a TrueType file into memory, has stb_truetype parse it and builds glyph atlases from it on
 * demand. The parsed info points into data_, and each atlas keeps a pointer to that info, so both
 * must stay in place as long as the atlases are used.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace zk {

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) {
    // Opened at the end so that tellg gives the file size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return nullptr;
    // One read of the whole file (a face is most of a megabyte).
    const std::streamoff size = file.tellg();
    // A TrueType file starts with a 12-byte header. This also refuses the -1 of a failed tellg
    // before it is converted to size_t.
    if (size < 12) return nullptr;
    std::vector<unsigned char> data(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(data.data()), size)) return nullptr;
    std::unique_ptr<Font> font(new Font());
    font->path_ = path;
    // Moved into the font before parsing, because stbtt_InitFont keeps a pointer to these bytes.
    font->data_ = std::move(data);
    font->info_ = std::make_unique<unsigned char[]>(sizeof(stbtt_fontinfo));
    auto* info = reinterpret_cast<stbtt_fontinfo*>(font->info_.get());
    int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(info, font->data_.data(), offset)) return nullptr;
    return font;
}

Font* Font::Get(FontStyle style) {
    // Never destroyed: the atlases' textures would otherwise be released
    // during static destruction, after the renderer's own statics are gone.
    static Font* faces[2] = {nullptr, nullptr};
    static bool tried[2] = {false, false};
    const int i = style == FontStyle::Bold ? 1 : 0;
    if (!tried[i]) {
        // Set before loading, so a missing font is searched for and logged once, not on every
        // call.
        tried[i] = true;
        const char* file = i == 1 ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
        const std::filesystem::path candidates[] = {
            std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file,
            Assets::root() / "fonts" / file,
        };
        for (const auto& path : candidates) {
            if (auto font = Load(path.string())) {
                faces[i] = font.release();
                break;
            }
        }
        if (!faces[i]) Log::Error(std::string("[Font.Get] no font file ") + file + " found");
    }
    return faces[i];
}

// Clamped before the lookup, so sizes 300 and 256 share one atlas. A failed build is stored as
// null and not tried again.
FontAtlas* Font::Atlas(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto it = atlases_.find(pixelSize);
    if (it == atlases_.end())
        it = atlases_.emplace(pixelSize, FontAtlas::Build(data_.data(), info_.get(), pixelSize))
                 .first;
    return it->second.get();
}

}  // namespace zk
