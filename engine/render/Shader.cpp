/*
 * Turns shader names into shared Shader descriptions. Find looks in the built-in table first and
 * goes to the asset system only for other names; LoadFile reads such an asset's text and hands it
 * to FromSource, which scans it for stage sections and render-state directives. Built-in shaders
 * are handed out as pointers to shared, non-const objects, so a change made through one pointer is
 * seen by every holder.
 */
#include "engine/render/Shader.h"

#include <atomic>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace zk {

namespace {

// Blending decides the rest of the state: "Lit/Transparent" is AlphaBlend, so it gets no depth
// writes, no shadow and queue 3000, while "Lit" gets both and queue 2000.
std::shared_ptr<Shader> Make(const char* name, ShaderFamily family, BlendMode blend,
                             bool vertexColors, CullMode cull = CullMode::Back) {
    auto s = std::make_shared<Shader>();
    s->name = name;
    s->family = family;
    s->blend = blend;
    s->vertexColors = vertexColors;
    s->cull = cull;
    s->zWrite = blend == BlendMode::Opaque;
    s->castShadows = blend == BlendMode::Opaque && family == ShaderFamily::Lit;
    s->renderQueue = blend == BlendMode::Opaque ? 2000 : 3000;
    // Has to come after the blend-derived values, because it overrides them: "Sky" is made Opaque
    // and would otherwise write depth and sit in queue 2000 with the scene.
    if (family == ShaderFamily::Skybox) {
        s->zWrite = false;
        s->castShadows = false;
        s->cull = CullMode::Off;
        s->renderQueue = 1000;
    }
    return s;
}

// One name per description: materials, prefabs and code all say the same.
const std::map<std::string, std::shared_ptr<Shader>>& Registry() {
    // Built on the first call; the language makes other threads wait for that one initialisation.
    // The map itself never changes afterwards.
    static const std::map<std::string, std::shared_ptr<Shader>> r = [] {
        const auto Lit = ShaderFamily::Lit;
        const auto Unlit = ShaderFamily::Unlit;
        std::map<std::string, std::shared_ptr<Shader>> m;
        for (auto s : {Make("Lit", Lit, BlendMode::Opaque, false),
                       Make("Lit/VertexColor", Lit, BlendMode::Opaque, true),
                       Make("Lit/Transparent", Lit, BlendMode::AlphaBlend, false),
                       Make("Unlit", Unlit, BlendMode::Opaque, false),
                       Make("Unlit/VertexColor", Unlit, BlendMode::Opaque, true),
                       // Sprites, trails and alpha-blended particles.
                       Make("Particles", Unlit, BlendMode::AlphaBlend, true),
                       Make("Particles/Additive", Unlit, BlendMode::Additive, true),
                       Make("Sky", ShaderFamily::Skybox, BlendMode::Opaque, false)})
            m[s->name] = s;
        return m;
    }();
    return r;
}

// Writes out only on an exact, case-sensitive match, so an unknown word leaves the earlier state
// in place.
template <class E>
bool Pick(const std::string& v, std::initializer_list<std::pair<const char*, E>> names, E& out) {
    for (const auto& [word, e] : names)
        if (v == word) return out = e, true;
    return false;
}

bool Flag(const std::string& v, bool& out) {
    if (v == "on") return out = true, true;
    if (v == "off") return out = false, true;
    return false;
}

// One "key=value" of a "//!" line; false when it is not understood.
bool ApplyDirective(Shader& s, const std::string& key, const std::string& v) {
    if (key == "queue") {
        std::istringstream in(v);
        int q = 0;
        // Reading must have reached the end of the text: "2450" passes, "2450x" leaves the x
        // unread and is refused.
        if (!(in >> q) || !in.eof()) return false;
        s.renderQueue = q;
        return true;
    }
    if (key == "blend")
        return Pick(
            v,
            {std::pair{"opaque", BlendMode::Opaque}, std::pair{"alpha", BlendMode::AlphaBlend},
             std::pair{"additive", BlendMode::Additive}},
            s.blend);
    if (key == "cull")
        return Pick(v,
                    {std::pair{"back", CullMode::Back}, std::pair{"front", CullMode::Front},
                     std::pair{"off", CullMode::Off}},
                    s.cull);
    if (key == "zwrite") return Flag(v, s.zWrite);
    if (key == "shadows") return Flag(v, s.castShadows);
    if (key == "vertexColors") return Flag(v, s.vertexColors);
    return false;
}

// Find puts this in front of a name and LoadFile takes it off again, so both must use the same
// prefix.
constexpr const char* kAssetFolder = "Shaders/";

}  // namespace

std::shared_ptr<Shader> Shader::FromSource(const std::string& name, const std::string& text) {
    // Counting starts at 1, which leaves the field's default of 0 to shaders that were not made
    // from text.
    static std::atomic<uint64_t> nextId{1};
    auto s = std::make_shared<Shader>();
    s->name = name;
    s->family = ShaderFamily::Custom;
    // A custom shader casts no shadow unless it says so: the shadow pass
    // draws with the standard vertex stage, which a custom one may not match.
    s->castShadows = false;
    s->source = text;
    s->sourceId = nextId++;
    // Kept apart from the value, since an explicit queue=2000 looks just like the default.
    bool queueSet = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream tokens(line);
        std::string first, second;
        tokens >> first >> second;
        // A textual match on the first two words, not a preprocessor: "#ifdef   VERTEX" counts, "#
        // ifdef VERTEX" does not. Splitting on whitespace also drops the carriage return of a
        // Windows line ending.
        if ((first == "#ifdef" && second == "VERTEX") ||
            (first == "#if" && second == "defined(VERTEX)"))
            s->customVertex = true;
        if ((first == "#ifdef" && second == "FRAGMENT") ||
            (first == "#if" && second == "defined(FRAGMENT)"))
            s->customFragment = true;
        // Only a line with "//!" in its first column counts; an indented one is an ordinary
        // comment.
        if (line.rfind("//!", 0) != 0) continue;
        std::istringstream words(line.substr(3));
        std::string word;
        while (words >> word) {
            const size_t eq = word.find('=');
            if (eq != std::string::npos && word.substr(0, eq) == "queue") queueSet = true;
            if (eq == std::string::npos ||
                !ApplyDirective(*s, word.substr(0, eq), word.substr(eq + 1)))
                Log::Warn("[Shader.FromSource] " + name + ": ignoring \"" + word + "\"");
        }
    }
    // Waits until all lines are read, so blend and queue may come in either order. Depth writes
    // are not derived from blending here, unlike in Make: they stay on unless the text says
    // zwrite=off.
    if (s->blend != BlendMode::Opaque && !queueSet) s->renderQueue = 3000;
    return s;
}

std::shared_ptr<Shader> Shader::LoadFile(const std::filesystem::path& file,
                                         const std::string& assetName) {
    std::string error;
    auto text = Assets::ReadFile(file, error);
    if (!text) {
        Log::Error("[Shader.Load] " + file.string() + ": " + error);
        return nullptr;
    }
    std::string name = assetName;
    // "Shaders/MeshPaint/MeshPaint" becomes "MeshPaint/MeshPaint", the form that Find takes.
    if (name.rfind(kAssetFolder, 0) == 0) name = name.substr(std::string(kAssetFolder).size());
    return FromSource(name, *text);
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    auto& r = Registry();
    // A built-in shader wins over an asset of the same name.
    if (auto it = r.find(name); it != r.end()) return it->second;
    if (name.empty() || !Assets::IsSafeName(name)) return nullptr;
    return Assets::Load<Shader>(kAssetFolder + name);
}

std::shared_ptr<Shader> Shader::FindOrDefault(const std::string& name) {
    if (auto s = Find(name)) return s;
    static std::set<std::string> reported;
    // insert reports true only the first time, so a name asked for every frame warns once, though
    // the lookup is repeated.
    if (reported.insert(name).second)
        Log::Warn("[Shader.Find] unknown shader \"" + name + "\", using Lit");
    return Default();
}

// The registry is a sorted map, so the names come out in order.
std::vector<std::string> Shader::Names() {
    std::vector<std::string> names;
    for (auto& [k, v] : Registry()) names.push_back(k);
    return names;
}

// Relies on the "Lit" entry in Registry; without it FindOrDefault could return null.
std::shared_ptr<Shader> Shader::Default() {
    return Find("Lit");
}

}  // namespace zk
