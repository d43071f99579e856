// Scene and prefab data that is wrong in every way a file can be: each bad
// value is reported with the file, its path and what was expected, and is
// skipped; nesting and prefab references are bounded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneSerializer.h"

using namespace zk;
namespace fs = std::filesystem;

namespace {

// Gives the loader one field for each kind of value under test. The defaults differ from the bad
// inputs in the table below, so a field that still has its default shows that the bad value was
// not stored.
class Sampler : public Component {
    ZK_COMPONENT(Sampler, Component)
public:
    bool flag = true;
    int count = 3;
    int limit = 8;
    std::vector<std::string> words;
    std::vector<float> weights;
    Color32 tint{1, 2, 3, 4};
    Ref<GameObject> target;
    // The strings passed to the visitor are the JSON keys, and they also appear in the error
    // paths, as in "components[0].count". Renaming one means changing the fixtures and the
    // expected messages with it.
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("flag", flag);
        v("count", count);
        // With a FieldRange the accepted values are 0 to 64, and the error names that range; count
        // has none and is held only to the limits of an int.
        v("limit", limit, FieldRange{0, 64});
        v("words", words);
        v("weights", weights);
        v("tint", tint);
        v("target", target);
    }
};
ZK_COMPONENT_IMPL(Sampler)

class HostileData : public testing::Test {
protected:
    // Sampler has to be registered before a scene text names it as a type. The sink keeps errors
    // only, so warnings and other lines do not disturb the exact counts in the tests.
    void SetUp() override {
        ComponentRegistry::Register<Sampler>();
        previous_ = Log::SetSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors_.emplace_back(m);
        });
    }
    // The sink captures this fixture, so the earlier one must be put back before the fixture is
    // destroyed, or a later log call would use a dangling pointer.
    void TearDown() override { Log::SetSink(std::move(previous_)); }
    std::string Errors() const {
        std::string all;
        for (const auto& e : errors_) all += e + "\n";
        return all;
    }
    std::vector<std::string> errors_;
    Log::Sink previous_;
};

}  // namespace

// Each text holds exactly one bad value. The expected message is searched for as a part of the
// error line, so several entries leave out the file name or the "got" ending.
TEST_F(HostileData, WrongTypesAreReportedWithTheirPathAndSkipped) {
    struct Case {
        const char* text;
        const char* message;  // expected in the one error line
    } cases[] = {
        {R"({"name": 5})", "fixture.json: name: expected a string, got 5"},
        {R"({"components": [5]})", "fixture.json: components[0]: expected an object, got 5"},
        {R"({"components": [{"type": "Sampler", "words": ["a", 3]}]})",
         "components[0].words[1]: expected a string, got 3"},
        {R"({"components": [{"type": "Sampler", "weights": ["heavy"]}]})",
         "components[0].weights[0]: expected a number, got \"heavy\""},
        {R"({"components": [{"type": "Sampler", "flag": 1}]})",
         "components[0].flag: expected true or false, got 1"},
        {R"({"components": [{"type": "Sampler", "count": 1e20}]})",
         "components[0].count: expected an integer in [-2147483648, 2147483647], got 1e+20"},
        {R"({"components": [{"type": "Sampler", "count": 2.5}]})",
         "components[0].count: expected an integer"},
        {R"({"components": [{"type": "Sampler", "limit": 1000000000}]})",
         "components[0].limit: expected a number in [0, 64], got 1000000000"},
        {R"({"components": [{"type": "Sampler", "tint": "#zzzzzz"}]})",
         "components[0].tint: expected a colour"},
        {R"({"components": [{"type": "Sampler", "tint": [300]}]})",
         "components[0].tint[0]: expected an integer in [0, 255], got 300"},
        {R"({"components": [{"type": "Sampler", "target": 7}]})",
         "components[0].target: expected a reference"},
        {R"({"id": 1, "components": [{"type": "Sampler", "target": {"id": "one"}}]})",
         "components[0].target.id: expected an integer"},
        {R"({"id": 1, "components": [{"type": "Sampler", "target": {"id": 1, "index": "two"}}]})",
         "components[0].target.index: expected an integer"},
        {R"({"position": ["a", 0, 0]})", "position[0]: expected a number, got \"a\""},
        {R"({"rotation": [0, 0, 0, 0]})", "rotation: expected a rotation of non-zero length"},
        {R"({"rotation": [1, 2]})", "rotation: expected 3 Euler angles or a quaternion"},
        {R"({"scale": "big"})", "scale: expected an array, got \"big\""},
        {R"({"layer": "ground"})", "layer: expected an integer"},
        {R"({"children": {"name": "x"}})", "children: expected an array, got an object"},
    };
    for (const Case& c : cases) {
        // Errors pile up in the fixture, so they are cleared for each case; otherwise the count of
        // one would fail from the second case on.
        errors_.clear();
        auto tree = SceneSerializer::BuildSceneText(c.text, "fixture.json");
        ASSERT_EQ(errors_.size(), 1u) << c.text << "\n" << Errors();
        EXPECT_NE(errors_[0].find(c.message), std::string::npos) << errors_[0];
        ASSERT_EQ(tree.size(), 1u) << c.text << ": a bad value skips only itself";
        // Cases such as {"name": 5} have no Sampler, and there the pointer is null and the field
        // checks are skipped. Where there is one, its fields must keep their defaults: the tint
        // [300], for example, leaves the red channel at 1.
        if (auto* s = tree[0]->GetComponent<Sampler>()) {
            EXPECT_TRUE(s->flag);
            EXPECT_EQ(s->count, 3);
            EXPECT_EQ(s->limit, 8);
            EXPECT_EQ(s->tint.r, 1);
        }
    }
}

TEST_F(HostileData, AGoodValueNextToABadOneStillLoads) {
    auto tree = SceneSerializer::BuildSceneText(
        R"({"name": "n", "components": [{"type": "Sampler", "flag": 0, "count": 9,
             "words": ["a", {}, "c"]}]})",
        "fixture.json");
    ASSERT_EQ(tree.size(), 1u);
    auto* s = tree[0]->GetComponent<Sampler>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->count, 9);
    // The bad middle element stays as an empty string instead of being dropped, so "c" keeps index
    // 2. The two errors counted next are this element and the flag given as 0.
    EXPECT_EQ(s->words, (std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(errors_.size(), 2u) << Errors();
}

TEST_F(HostileData, ATypeThatIsNoNameFailsTheBuildWithoutAborting) {
    // Stricter than for a component that is no object at all: [5] in the table above is skipped
    // and the object survives, while a component whose type is not a string leaves the whole
    // result empty.
    EXPECT_TRUE(SceneSerializer::BuildSceneText(R"({"components": [{"type": 5}]})", "f").empty());
    EXPECT_NE(Errors().find("components[0].type: expected a string, got 5"), std::string::npos);
}

TEST_F(HostileData, NestingIsBounded) {
    // 10,000 levels of children: refused before parsing.
    std::string deep;
    // Each round opens an object and an array, two levels of nesting. With the innermost {} that
    // makes 2 * 10000 + 1 = 20001, the depth in the expected message.
    for (int i = 0; i < 10000; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 10000; ++i) deep += "]}";
    EXPECT_TRUE(SceneSerializer::BuildSceneText(deep, "deep.json").empty());
    EXPECT_NE(Errors().find("deep.json: nested 20001 deep"), std::string::npos) << Errors();

    // Within the parser's limit but deeper than any scene tree may be.
    errors_.clear();
    std::string tall;
    // 120 rounds nest the text only 241 deep, which gets past the check on the raw text, but the
    // 120 levels of children exceed the 100 allowed in a tree.
    for (int i = 0; i < 120; ++i) tall += R"({"children": [)";
    tall += "{}";
    for (int i = 0; i < 120; ++i) tall += "]}";
    EXPECT_TRUE(SceneSerializer::BuildSceneText(tall, "tall.json").empty());
    EXPECT_NE(Errors().find("children nested more than 100 deep"), std::string::npos) << Errors();
}

TEST_F(HostileData, PrefabCyclesAreReported) {
    fs::path root = fs::temp_directory_path() / ("zk_prefab_cycle_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "P");
    // A and B refer to each other, Self refers to itself, and Fine with Leaf is the control: a
    // nested reference that ends.
    std::ofstream(root / "P" / "A.json") << R"({"name": "A", "children": [{"prefab": "P/B"}]})";
    std::ofstream(root / "P" / "B.json") << R"({"name": "B", "children": [{"prefab": "P/A"}]})";
    std::ofstream(root / "P" / "Self.json") << R"({"children": [{"prefab": "P/Self"}]})";
    std::ofstream(root / "P" / "Fine.json")
        << R"({"name": "Fine", "children": [{"prefab": "P/Leaf"}]})";
    std::ofstream(root / "P" / "Leaf.json") << R"({"name": "Leaf"})";
    Assets::SetRoot(root);
    RegisterCoreModule();

    EXPECT_EQ(Assets::Load<Prefab>("P/A"), nullptr);
    // The chain in the message starts at the requested prefab and ends at the first name that
    // comes round again.
    EXPECT_NE(Errors().find("prefab cycle: P/A -> P/B -> P/A"), std::string::npos) << Errors();
    errors_.clear();
    EXPECT_EQ(Assets::Load<Prefab>("P/Self"), nullptr);
    EXPECT_NE(Errors().find("prefab cycle: P/Self -> P/Self"), std::string::npos) << Errors();
    errors_.clear();
    // Loaded after the two failures on purpose of order: a plain reference must still resolve,
    // with no new error, once cycles have been refused.
    auto fine = Assets::Load<Prefab>("P/Fine");
    ASSERT_TRUE(fine) << Errors();
    EXPECT_EQ(fine->root->transform().GetChild(0)->gameObject().name(), "Leaf");
    EXPECT_TRUE(errors_.empty()) << Errors();
    Assets::Clear();
    fs::remove_all(root);
}
