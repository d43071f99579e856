/*
 * Turns asset names into loaded objects and shares them through one process-wide cache. A load
 * looks in the cache first, then picks the type's loaders, resolves the name to a file under one
 * of the roots and runs the loader that matches the file's ending. Changing the roots empties the
 * cache, since a name may then lead to another file. Raw text reads use the same name resolution
 * but bypass the cache.
 */
#include "engine/core/Assets.h"

#include <fstream>
#include <map>

#include "engine/core/Log.h"

namespace zk {

namespace fs = std::filesystem;

namespace {
// One type may have several loaders, one per file kind (meshes from .glb and
// .obj); the file found decides which runs.
struct LoaderEntry {
    std::vector<std::string> extensions;  // every loader's, in registration order
    std::vector<std::pair<std::string, Assets::AnyLoader>> byExtension;
};
struct State {
    fs::path root = "assets";
    std::vector<fs::path> extraRoots;
    std::map<std::type_index, LoaderEntry> loaders;
    // The type is part of the key because the stored pointer is untyped: one name loaded as two
    // types gives two separate entries.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void Assets::SetRoot(const fs::path& root) {
    std::error_code ec;
    // Resolve compares real paths with the root part by part, so the root is stored in canonical
    // form as well; if that fails, it is kept as given.
    fs::path canonical = fs::weakly_canonical(root, ec);
    S().root = ec ? root : canonical;
    S().cache.clear();
}

const fs::path& Assets::root() {
    return S().root;
}

bool Assets::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos)
        return false;
    // Checks whole parts between slashes: "a/../b" is refused at its second part, while "a..b"
    // passes because no part equals "..".
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<fs::path> Assets::Resolve(std::string_view name,
                                        const std::vector<std::string>& extensions) {
    if (!IsSafeName(name)) {
        Log::Error("[Assets.Resolve] refused asset name outside the assets folder: \"" +
                   std::string(name) + "\"");
        return std::nullopt;
    }
    // Extra roots come first, in the order they were added, so their files hide those of the same
    // name in the main root. Every extension is tried in one root before the next root is
    // searched.
    std::vector<const fs::path*> roots;
    for (const fs::path& r : S().extraRoots) roots.push_back(&r);
    roots.push_back(&S().root);
    for (const fs::path* root : roots) {
        for (const std::string& ext : extensions) {
            fs::path p = *root / (std::string(name) + ext);
            std::error_code ec;
            if (!fs::is_regular_file(p, ec)) continue;
            // Links may still point elsewhere; the real path must stay under its root.
            fs::path real = fs::weakly_canonical(p, ec);
            if (ec) continue;
            // With root /r/assets, a link that leads to /r/other/x gives "../other/x", whose first
            // part shows that it left the root. The search then ends instead of moving on to
            // another root.
            auto rel = real.lexically_relative(*root);
            if (rel.empty() || *rel.begin() == "..") {
                Log::Error("[Assets.Resolve] refused asset outside the assets folder: \"" +
                           std::string(name) + "\"");
                return std::nullopt;
            }
            return real;
        }
    }
    return std::nullopt;
}

void Assets::RegisterAny(std::type_index type, std::vector<std::string> extensions,
                         AnyLoader load) {
    LoaderEntry& entry = S().loaders[type];
    for (const std::string& ext : extensions) {
        // Registering an extension again replaces its loader and moves it to the end of the search
        // order, so both lists hold it once and in the same order.
        std::erase_if(entry.byExtension, [&](const auto& e) { return e.first == ext; });
        std::erase(entry.extensions, ext);
        entry.extensions.push_back(ext);
        entry.byExtension.emplace_back(ext, load);
    }
}

std::shared_ptr<void> Assets::LoadAny(std::type_index type, std::string_view name) {
    auto key = std::make_pair(type, std::string(name));
    auto cached = S().cache.find(key);
    if (cached != S().cache.end()) return cached->second;
    auto loader = S().loaders.find(type);
    if (loader == S().loaders.end()) {
        Log::Error("[Assets.Load] no loader for the type of \"" + std::string(name) + "\"");
        return nullptr;
    }
    auto file = Resolve(name, loader->second.extensions);
    if (!file) return nullptr;
    const std::string path = file->string();
    std::shared_ptr<void> asset;
    for (const auto& [ext, load] : loader->second.byExtension)
        if (path.ends_with(ext)) {
            asset = load(*file, std::string(name));
            break;
        }
    // A failed load is not cached, so the next request for the name tries again.
    if (asset) S().cache[key] = asset;
    return asset;
}

bool Assets::ExistsAny(std::type_index type, std::string_view name) {
    if (S().cache.count({type, std::string(name)})) return true;
    auto loader = S().loaders.find(type);
    // Testing the name here makes an unsafe one a plain false, without the error that Resolve
    // would log.
    if (loader == S().loaders.end() || !IsSafeName(name)) return false;
    return Resolve(name, loader->second.extensions).has_value();
}

void Assets::AddAny(std::type_index type, std::string_view name, std::shared_ptr<void> asset) {
    S().cache[{type, std::string(name)}] = std::move(asset);
}

size_t Assets::UnloadUnused() {
    size_t released = 0;
    // Releasing one asset can release what it held; repeat until stable.
    for (bool again = true; again;) {
        again = false;
        for (auto it = S().cache.begin(); it != S().cache.end();) {
            // A count of 1 means that only the cache still holds the asset. If a material is the
            // last holder of a texture visited before it, the first pass frees the material and
            // the second the texture.
            if (it->second.use_count() == 1) {
                it = S().cache.erase(it);
                ++released;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

size_t Assets::cachedCount() {
    return S().cache.size();
}
void Assets::Clear() {
    S().cache.clear();
}

std::optional<std::string> Assets::ReadText(std::string_view fileName) {
    auto file = Resolve(fileName, {""});
    if (!file) return std::nullopt;
    std::string error;
    auto text = ReadFile(*file, error);
    if (!text) Log::Error("[Assets.ReadText] " + std::string(fileName) + ": " + error);
    return text;
}

// The size is taken by seeking to the end and checked before the buffer is allocated, so an
// oversized file costs no memory. An empty file yields an empty string, not nullopt; error is
// written only on failure.
std::optional<std::string> Assets::ReadFile(const fs::path& file, std::string& error,
                                            size_t maxBytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open";
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) {
        error = "cannot read";
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(size) > maxBytes) {
        error = std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                " an asset may have";
        return std::nullopt;
    }
    in.seekg(0, std::ios::beg);
    std::string data(static_cast<size_t>(size), '\0');
    if (size > 0 && !in.read(data.data(), size)) {
        error = "cannot read";
        return std::nullopt;
    }
    return data;
}

}  // namespace zk

namespace zk {

void Assets::AddSearchRoot(const std::filesystem::path& root) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(root, ec);
    S().extraRoots.push_back(ec ? root : canonical);
    // Assets cached so far may now be hidden by files in the new root. Clearing drops just the
    // cache's own references, so assets held elsewhere stay alive.
    S().cache.clear();
}

void Assets::ClearSearchRoots() {
    S().extraRoots.clear();
    S().cache.clear();
}

}  // namespace zk
