#pragma once
// Assets by name under one root folder (levels, prefabs, materials, meshes,
// clips). A name is a relative path without extension, e.g. "Levels/Level1";
// each asset type registers the extensions it loads from. Loaded assets are
// cached and shared; UnloadUnused releases those nothing else holds.
//
// Names come from data files, so they are checked: an absolute name, a ".."
// component, a backslash or a NUL is refused with an error, and a resolved
// path must stay inside the root.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/FieldTable.h"

namespace zk {

class Assets {
public:
    using AnyLoader = std::function<std::shared_ptr<void>(const std::filesystem::path& file,
                                                          const std::string& name)>;

    /// The game's own asset folder; searched last.
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& root();
    /// An extra folder searched before the root (fixture assets, mods); the
    /// folders added first are searched first.
    static void AddSearchRoot(const std::filesystem::path& root);
    static void ClearSearchRoots();

    /// The file for a name with one of the extensions (".json"), or nothing if
    /// the name is unsafe (logged) or no such file exists (silent).
    static std::optional<std::filesystem::path> Resolve(std::string_view name,
                                                        const std::vector<std::string>& extensions);
    /// True when the name is a plain relative asset name.
    static bool IsSafeName(std::string_view name);

    /// Adds a loader for files with these extensions; a type may have several
    /// (one per file kind), and the file found picks the one that runs.
    template <class T>
    static void RegisterLoader(
        std::vector<std::string> extensions,
        std::function<std::shared_ptr<T>(const std::filesystem::path&, const std::string&)> load) {
        RegisterAny(std::type_index(typeid(T)), std::move(extensions),
                    [load = std::move(load)](const std::filesystem::path& f, const std::string& n)
                        -> std::shared_ptr<void> { return load(f, n); });
    }
    /// Loads (or returns the cached) asset; null when missing or unreadable.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view name) {
        return std::static_pointer_cast<T>(LoadAny(std::type_index(typeid(T)), name));
    }
    template <class T>
    static bool Exists(std::string_view name) {
        return ExistsAny(std::type_index(typeid(T)), name);
    }
    /// Puts an asset made in code under a name (tests, generated assets).
    template <class T>
    static void Add(std::string_view name, std::shared_ptr<T> asset) {
        AddAny(std::type_index(typeid(T)), name, std::move(asset));
    }
    /// Drops every cached asset that nothing else references; returns how many.
    static size_t UnloadUnused();
    static size_t cachedCount();
    static void Clear();

    /// Whole text of a file below the root (name includes the extension).
    static std::optional<std::string> ReadText(std::string_view fileName);
    /// The largest asset file read; bigger files are refused, not allocated.
    static constexpr size_t kMaxFileBytes = size_t{256} << 20;
    /// Whole content of a resolved file; nothing (with `error` set) when it
    /// cannot be read or is larger than maxBytes.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file,
                                               std::string& error, size_t maxBytes = kMaxFileBytes);

private:
    static void RegisterAny(std::type_index type, std::vector<std::string> extensions,
                            AnyLoader load);
    static std::shared_ptr<void> LoadAny(std::type_index type, std::string_view name);
    static bool ExistsAny(std::type_index type, std::string_view name);
    static void AddAny(std::type_index type, std::string_view name, std::shared_ptr<void> asset);
};

/// A field that refers to an asset by name, e.g. a level's sky material.
template <class T>
struct Asset {
    std::string name;
    std::shared_ptr<T> ptr;

    T* get() const { return ptr.get(); }
    T* operator->() const { return ptr.get(); }
    explicit operator bool() const { return ptr != nullptr; }
    void Set(std::string assetName) {
        name = std::move(assetName);
        ptr = name.empty() ? nullptr : Assets::Load<T>(name);
    }
};

template <class T>
struct FieldTraits<Asset<T>> {
    static void Save(const Asset<T>& v, Json& out, SaveContext& ctx) {
        if (v.name.empty())
            json::SetNull(out);
        else
            FieldTraits<std::string>::Save(v.name, out, ctx);
    }
    static void Load(Asset<T>& v, const Json& in, LoadContext& ctx) {
        if (json::Kind(in) == JsonKind::String)
            v.Set(json::String(in));
        else if (json::Kind(in) == JsonKind::Null)
            v = {};
        else
            ctx.Mismatch("an asset name", in);
    }
    static void Copy(Asset<T>& d, const Asset<T>& s, const CloneContext&) { d = s; }
};

}  // namespace zk
