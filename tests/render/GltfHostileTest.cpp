// glTF binaries that lie: sizes that overflow, buffers that point outside the
// assets, attributes of the wrong shape, joints past the skin, node trees
// with cycles. Each is refused with an error; none reads or writes out of
// bounds (the sanitizer builds check that).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/AssetLoaders.h"
#include "engine/render/GltfImport.h"
#include "engine/render/Mesh.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A .glb with `doc` as its JSON chunk and `bin` as its binary chunk.
std::string Glb(const json& doc, const std::string& bin) {
    // The glTF container wants chunks that end on four-byte boundaries. JSON is padded with
    // spaces, which a parser skips, and binary data with zero bytes. The padding comes before the
    // lengths are written, so both length fields count it.
    std::string text = doc.dump();
    while (text.size() % 4) text += ' ';
    std::string b = bin;
    while (b.size() % 4) b += '\0';
    // Appends the value low byte first whatever the host's byte order, as the container format
    // demands.
    auto le32 = [](std::string& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string out = "glTF";
    le32(out, 2);
    // Total file length: a 12-byte header, then 8 bytes of length and type in front of each chunk.
    // The triangle's 36 bytes add 8 + 36 = 44 to the JSON part, and an empty buffer adds nothing
    // because its chunk is left out.
    le32(out, static_cast<uint32_t>(12 + 8 + text.size() + (b.empty() ? 0 : 8 + b.size())));
    le32(out, static_cast<uint32_t>(text.size()));
    out += "JSON" + text;
    if (!b.empty()) {
        le32(out, static_cast<uint32_t>(b.size()));
        // The explicit length of 4 keeps the trailing zero byte of the chunk type; a string built
        // from the bare literal would stop before it.
        out += std::string("BIN\0", 4) + b;
    }
    return out;
}

// One triangle: three positions (36 bytes) in buffer 0.
std::string TriangleBin() {
    const float p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    return std::string(reinterpret_cast<const char*>(p), sizeof p);
}

// The valid document that the tests copy and then spoil. Its accessor fills the view and the
// buffer exactly, 3 vertices x 3 floats x 4 bytes = 36, so there is no slack to hide a read that
// goes too far.
json TriangleDoc() {
    return json{
        {"asset", {{"version", "2.0"}}},
        {"buffers", json::array({{{"byteLength", 36}}})},
        {"bufferViews", json::array({{{"buffer", 0}, {"byteLength", 36}}})},
        {"accessors",
         json::array(
             {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}}})},
        {"meshes",
         json::array({{{"primitives", json::array({{{"attributes", {{"POSITION", 0}}}}})}}})},
        {"nodes", json::array({{{"mesh", 0}, {"name", "Tri"}}})}};
}

// Gives each test its own directory tree and collects error messages in errors_. The messages pile
// up across loads, so a test that checks a later message has to clear them first.
class GltfHostile : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes that run side by side out of each
        // other's files.
        root_ = fs::temp_directory_path() /
                ("zk_gltf_" + std::to_string(getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        // The asset root sits one level below root_, which leaves root_ itself as a place outside
        // the assets where a test can put files.
        fs::create_directories(root_ / "assets" / "Models");
        Assets::SetRoot(root_ / "assets");
        previous_ = Log::SetSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors_ += std::string(m) + "\n";
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so the previous one must be back before the fixture is
        // destroyed.
        Log::SetSink(std::move(previous_));
        Assets::Clear();
        fs::remove_all(root_);
    }
    std::shared_ptr<Mesh> Load(const std::string& bytes) {
        const fs::path file = root_ / "assets" / "Models" / "M.glb";
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the loader opens the file.
        std::ofstream(file, std::ios::binary) << bytes;
        return LoadGlbMesh(file, "Models/M");
    }
    fs::path root_;
    std::string errors_;
    Log::Sink previous_;
};

TEST_F(GltfHostile, TheFixtureTriangleLoads) {
    // Guards the other tests: if the unspoiled triangle failed to load, their refusals would prove
    // nothing.
    auto mesh = Load(Glb(TriangleDoc(), TriangleBin()));
    ASSERT_TRUE(mesh) << errors_;
    EXPECT_EQ(mesh->vertices().size(), 3u);
}

TEST_F(GltfHostile, AccessorSizesThatOverflowAreRefused) {
    // count * stride wraps around 64 bits to a small number; 2^62 once
    // aborted with length_error; a stride smaller than an element; offsets
    // past the view.
    const std::vector<std::pair<const char*, json>> lies = {
        {"count", 0x5555555555555556ull},
        {"count", 1ull << 62},
        {"count", 4},
        {"byteOffset", 0xFFFFFFFFFFFFFFF0ull},
    };
    // With 12-byte elements, 0x5555555555555556 * 12 wraps to 8 and 2^62 * 12 wraps to 0, both of
    // which seem to fit in 36 bytes. A count of 4 needs 48. The offset is 2^64 - 16, so adding 36
    // wraps to 20.
    for (const auto& [key, value] : lies) {
        json doc = TriangleDoc();
        doc["accessors"][0][key] = value;
        errors_.clear();
        EXPECT_FALSE(Load(Glb(doc, TriangleBin()))) << key << " " << value;
        EXPECT_NE(errors_.find("primitive without positions"), std::string::npos) << errors_;
    }
    json doc = TriangleDoc();
    // By extent alone this would fit, 2 * 4 + 12 = 20 bytes, so the stride has to be compared with
    // the element size.
    doc["bufferViews"][0]["byteStride"] = 4;
    EXPECT_FALSE(Load(Glb(doc, TriangleBin())));
    doc = TriangleDoc();
    // The accessor still fits this view; it is the view that has to be checked against the 36-byte
    // buffer.
    doc["bufferViews"][0]["byteLength"] = 1ull << 40;
    EXPECT_FALSE(Load(Glb(doc, TriangleBin())));
}

TEST_F(GltfHostile, BuffersAreReadOnlyAsAssets) {
    // A complete, valid triangle, so a loader that did reach it would return a mesh and fail the
    // test.
    std::ofstream(root_ / "secret.bin", std::ios::binary) << TriangleBin();
    std::ofstream(root_ / "assets" / "Models" / "tri.bin", std::ios::binary) << TriangleBin();
    json doc = TriangleDoc();
    doc["buffers"][0]["uri"] = "../secret.bin";
    EXPECT_FALSE(Load(Glb(doc, "")));
    EXPECT_NE(errors_.find("refused asset name"), std::string::npos) << errors_;

    errors_.clear();
    doc["buffers"][0]["uri"] = (root_ / "secret.bin").string();
    EXPECT_FALSE(Load(Glb(doc, "")));

    errors_.clear();
    doc["buffers"][0]["uri"] = "$(touch " + (root_ / "pwned").string() + ").bin";
    EXPECT_FALSE(Load(Glb(doc, "")));
    EXPECT_FALSE(fs::exists(root_ / "pwned")) << "names are never expanded by a shell";

    // A buffer next to the model, inside the assets, is fine.
    errors_.clear();
    doc["buffers"][0]["uri"] = "tri.bin";
    auto mesh = Load(Glb(doc, ""));
    ASSERT_TRUE(mesh) << errors_;
    EXPECT_EQ(mesh->vertices().size(), 3u);
}

TEST_F(GltfHostile, AttributesOfTheWrongShapeAreNotRead) {
    json doc = TriangleDoc();
    // A two-component "normal" and colour over the same 36 bytes (3 x VEC2 of
    // floats is 24 bytes): they must be ignored, not read as three floats.
    doc["accessors"].push_back(
        {{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC2"}});
    doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 1;
    doc["meshes"][0]["primitives"][0]["attributes"]["COLOR_0"] = 1;
    auto mesh = Load(Glb(doc, TriangleBin()));
    ASSERT_TRUE(mesh) << errors_;
    // Three floats per vertex at a stride of 8 would end at byte 28, still inside the view, so a
    // bounds check would not notice the misreading. The empty colour array shows that the shape
    // was checked.
    EXPECT_TRUE(mesh->colors32().empty());
}

TEST_F(GltfHostile, JointsPastTheSkinAreRefused) {
    json doc = TriangleDoc();
    std::string bin = TriangleBin();
    // Only the third vertex names joint 200, and its weight there is 1, so the bad index has a
    // real influence.
    const uint8_t joints[12] = {0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0};
    const float weights[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    bin.append(reinterpret_cast<const char*>(joints), sizeof joints);
    bin.append(reinterpret_cast<const char*>(weights), sizeof weights);
    // The buffer is now 36 bytes of positions, 12 of joints and 48 of weights, 96 in all; the new
    // views start at 36 and 48.
    doc["buffers"][0]["byteLength"] = bin.size();
    doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 12}});
    doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 48}, {"byteLength", 48}});
    doc["accessors"].push_back(
        {{"bufferView", 1}, {"componentType", 5121}, {"count", 3}, {"type", "VEC4"}});
    doc["accessors"].push_back(
        {{"bufferView", 2}, {"componentType", 5126}, {"count", 3}, {"type", "VEC4"}});
    doc["meshes"][0]["primitives"][0]["attributes"]["JOINTS_0"] = 1;
    doc["meshes"][0]["primitives"][0]["attributes"]["WEIGHTS_0"] = 2;
    doc["nodes"] = json::array({{{"mesh", 0}, {"skin", 0}, {"children", {1}}}, {{"name", "Bone"}}});
    // The skin lists one joint, node 1, so 0 is the only valid joint index. Joint values index
    // this list, not the nodes.
    doc["skins"] = json::array({{{"joints", {1}}}});
    EXPECT_FALSE(Load(Glb(doc, bin)));
    EXPECT_NE(errors_.find("joint index 200 outside the skin's 1 joints"), std::string::npos)
        << errors_;
}

TEST_F(GltfHostile, NodeCyclesAndContainerLiesEndInAnError) {
    json doc = TriangleDoc();
    // A leads to B and B to C, while C lists both its ancestor B and itself, giving a longer cycle
    // and a self-reference.
    doc["nodes"] = json::array({{{"name", "A"}, {"children", {1}}},
                                {{"name", "B"}, {"children", {2}}},
                                {{"name", "C"}, {"children", {1, 2}}}});
    std::string bytes = Glb(doc, TriangleBin());
    const fs::path file = root_ / "assets" / "Models" / "Tree.glb";
    std::ofstream(file, std::ios::binary) << bytes;
    auto tree = LoadGlbHierarchy(file, "Models/Tree");
    // Unlike the spoiled meshes, a cyclic tree still yields a result; the error reports the cycle.
    ASSERT_TRUE(tree);
    EXPECT_NE(errors_.find("node tree with a cycle"), std::string::npos) << errors_;

    // The container's lengths beyond the file.
    std::string cut = Glb(TriangleDoc(), TriangleBin());
    // The binary chunk comes last, so the cut leaves 28 of its 36 bytes while both the file length
    // and the chunk length still claim the full size.
    cut.resize(cut.size() - 8);
    errors_.clear();
    EXPECT_FALSE(Load(cut));
    EXPECT_NE(errors_.find("beyond the file"), std::string::npos) << errors_;
}

}  // namespace
}  // namespace zk
