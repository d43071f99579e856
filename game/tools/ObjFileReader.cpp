/*
 * Turns OBJ text into an indexed mesh in a single pass. Position, texture and normal lines fill
 * source lists, and face lines look corners up in them, so a face can use only what was read above
 * it. Each new index triple becomes an output vertex, and the output lists are handed to the mesh
 * at the end. Load wraps this for files and logs parse errors.
 */
#include "game/tools/ObjFileReader.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/render/Mesh.h"

namespace zarvik {

namespace {

using zk::Vector2;
using zk::Vector3;

// Consumes the number from the front of s, so repeated calls read the successive numbers of a
// line.
bool ParseFloat(std::string_view& s, float& out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    const size_t n = zk::ParseNumber(s, out);
    if (n == 0) return false;
    s.remove_prefix(n);
    return true;
}

/// One index of a corner: 1-based, or negative from the end; 0 when absent.
bool ParseIndex(std::string_view s, long count, long& out) {
    if (s.empty()) {
        // An absent index succeeds as -1, which the caller recognises by testing for >= 0.
        out = -1;
        return true;
    }
    long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole word must be a number, so "3x" is refused, and so is 0 because OBJ counts from 1.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v == 0) return false;
    // With count 8, 3 becomes 2 and -1 becomes 7, while -9 becomes -1 and fails the range check
    // below.
    out = v > 0 ? v - 1 : count + v;
    return out >= 0 && out < count;
}

}  // namespace

std::shared_ptr<zk::Mesh> ObjFileReader::Parse(std::string_view text, std::string* error) {
    std::vector<Vector3> v, vn;
    std::vector<Vector2> vt;
    std::vector<Vector3> outPos, outNormal;
    std::vector<Vector2> outUv;
    std::vector<uint32_t> triangles;
    // Maps each position/texture/normal triple to its output vertex, so corners shared between
    // faces are stored once.
    std::map<std::tuple<long, long, long>, uint32_t> corners;
    bool anyUv = false, anyNormal = false;
    int lineNo = 0;
    auto fail = [&](const char* what) -> std::shared_ptr<zk::Mesh> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
        return nullptr;
    };
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; end + 1 would then wrap to 0, remove nothing and loop
        // forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNo;
        // Files with CRLF line ends leave a carriage return here, which would otherwise stick to
        // the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        size_t sp = line.find_first_of(" \t");
        std::string_view key = line.substr(0, sp);
        std::string_view rest = sp == std::string_view::npos ? std::string_view() : line.substr(sp);
        if (key == "v" || key == "vn") {
            Vector3 p;
            // Anything after the third number, such as a w or vertex colours, is ignored.
            if (!ParseFloat(rest, p.x) || !ParseFloat(rest, p.y) || !ParseFloat(rest, p.z))
                return fail("expected three numbers");
            (key == "v" ? v : vn).push_back(p);
        } else if (key == "vt") {
            Vector2 t;
            if (!ParseFloat(rest, t.x)) return fail("expected a number");
            // The second texture coordinate is optional and defaults to 0.
            if (!ParseFloat(rest, t.y)) t.y = 0;
            vt.push_back(t);
        } else if (key == "f") {
            std::vector<uint32_t> poly;
            std::istringstream words{std::string(rest)};
            std::string word;
            while (words >> word) {
                std::string_view w = word;
                size_t s1 = w.find('/');
                std::string_view a = w.substr(0, s1), b, c;
                if (s1 != std::string_view::npos) {
                    std::string_view tail = w.substr(s1 + 1);
                    size_t s2 = tail.find('/');
                    b = tail.substr(0, s2);
                    if (s2 != std::string_view::npos) c = tail.substr(s2 + 1);
                }
                long iv, it, in;
                // The counts are those read so far, so negative indices step back from the latest
                // element. The position is required; the other two may be absent.
                if (a.empty() || !ParseIndex(a, long(v.size()), iv) ||
                    !ParseIndex(b, long(vt.size()), it) || !ParseIndex(c, long(vn.size()), in))
                    return fail("bad face corner");
                // The candidate index is the current vertex count, and it is kept only when the
                // triple is new.
                auto [pos, added] = corners.try_emplace({iv, it, in}, uint32_t(outPos.size()));
                if (added) {
                    outPos.push_back(v[size_t(iv)]);
                    // Placeholders for absent values keep the three output lists the same length,
                    // so one index serves them all.
                    outUv.push_back(it >= 0 ? vt[size_t(it)] : Vector2());
                    outNormal.push_back(in >= 0 ? vn[size_t(in)] : Vector3());
                    anyUv |= it >= 0;
                    anyNormal |= in >= 0;
                }
                poly.push_back(pos->second);
            }
            if (poly.size() < 3) return fail("a face needs three corners");
            // Fans from the first corner: a quad 0 1 2 3 gives (0,1,2) and (0,2,3). This fits
            // convex faces.
            for (size_t k = 1; k + 1 < poly.size(); ++k)
                triangles.insert(triangles.end(), {poly[0], poly[k], poly[k + 1]});
        }
        // o, g, s, usemtl, mtllib and the rest describe nothing the mesh keeps.
    }
    auto mesh = std::make_shared<zk::Mesh>();
    mesh->SetVertices(std::move(outPos));
    if (anyUv) mesh->SetUVs(std::move(outUv));
    if (anyNormal) mesh->SetNormals(std::move(outNormal));
    mesh->SetTriangles(std::move(triangles));
    // Normals are computed only when no corner named one; a single given normal keeps the file's
    // list.
    if (!anyNormal) mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<zk::Mesh> ObjFileReader::Load(const std::filesystem::path& file,
                                              const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    // A file that can't be opened returns null without a log entry, unlike a malformed one.
    if (!in) return nullptr;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    // The temporary string outlives the call, and Parse copies what it keeps, so no view is left
    // dangling.
    auto mesh = Parse(ss.str(), &error);
    if (!mesh) {
        zk::Log::Error("[ObjFileReader.Load] " + name + ": " + error);
        return nullptr;
    }
    mesh->name = name;
    return mesh;
}

void ObjFileReader::RegisterAssetLoader() {
    zk::Assets::RegisterLoader<zk::Mesh>({".obj"}, Load);
}

}  // namespace zarvik
