// Every scene, prefab and level in assets/ loads with every component type
// known and every component key a field of its type: a renamed field or a
// type that lost its registration fails here instead of being dropped
// silently at run time. The files are also built, and must log no error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSerializer.h"
#include "game/GameTypes.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const std::set<std::string> kNodeKeys = {"name",       "id",       "active",   "tag",
                                         "layer",      "position", "rotation", "scale",
                                         "components", "children", "prefab"};
const std::set<std::string> kComponentKeys = {"type", "enabled"};

// Scene files ({"objects": [...]}) and node files (prefabs, levels): the
// folders that hold them. Level tables, materials and configuration are
// other formats.
const char* const kFolders[] = {"scenes", "Prefabs", "Levels"};

void CheckNode(const Json& node, const std::string& where, std::vector<std::string>& problems) {
    if (!node.is_object()) {
        problems.push_back(where + ": a node must be an object");
        return;
    }
    for (const auto& [key, value] : node.items())
        if (!kNodeKeys.count(key)) problems.push_back(where + ": unknown node key \"" + key + "\"");
    if (const auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
        for (const Json& c : *comps) {
            const std::string type = c.value("type", std::string());
            const zk::ComponentType* t = zk::ComponentRegistry::Find(type);
            if (!t) {
                problems.push_back(where + ": unknown component type \"" + type + "\"");
                continue;
            }
            for (const auto& [key, value] : c.items()) {
                if (kComponentKeys.count(key) || t->fields.Find(key)) continue;
                problems.push_back(where + ": " + type + " has no field \"" + key + "\"" +
                                   (t->fields.IsRetired(key) ? " (retired)" : ""));
            }
        }
    }
    if (const auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const Json& child : *kids)
            CheckNode(child, where + "/" + child.value("name", std::string("?")), problems);
}

class AssetsLoad : public testing::Test {
protected:
    static void SetUpTestSuite() {
        zk::Assets::SetRoot(std::string(ZK_SOURCE_DIR) + "/assets");
        zk::Assets::ClearSearchRoots();
        zarvik::RegisterGameTypes();
    }
};

TEST_F(AssetsLoad, EveryTypeAndFieldIsKnownAndEveryFileBuildsCleanly) {
    const fs::path root = fs::path(ZK_SOURCE_DIR) / "assets";
    std::vector<std::string> problems;
    int files = 0;
    std::vector<std::string> errors;
    zk::Log::Sink previous = zk::Log::SetSink([&](zk::LogLevel level, std::string_view message) {
        if (level == zk::LogLevel::Error || level == zk::LogLevel::Warning)
            errors.emplace_back(message);
    });
    for (const char* folder : kFolders) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".json") continue;
            ++files;
            const std::string name = fs::relative(entry.path(), root).string();
            std::ifstream in(entry.path());
            const Json doc = Json::parse(in, nullptr, false);
            if (doc.is_discarded()) {
                problems.push_back(name + ": not JSON");
                continue;
            }
            if (const auto objects = doc.find("objects"); objects != doc.end()) {
                for (const Json& node : *objects)
                    CheckNode(node, name + ":" + node.value("name", std::string("?")), problems);
            } else {
                CheckNode(doc, name + ":" + doc.value("name", std::string("?")), problems);
            }
            const size_t before = errors.size();
            auto roots = zk::SceneSerializer::BuildScene(doc, name);
            if (roots.empty()) problems.push_back(name + ": built nothing");
            for (size_t i = before; i < errors.size(); ++i) problems.push_back(errors[i]);
        }
    }
    zk::Log::SetSink(std::move(previous));
    EXPECT_GE(files, 20) << "the asset folders were not found";
    std::ostringstream all;
    for (const std::string& p : problems) all << "\n  " << p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " problem(s):" << all.str();
}

// The game asks the boot scene's pool for these templates by name; the pool
// hands out nothing, silently, for a name it lacks (a gorilla without drums,
// a saw without sparks). Each must be there, from a prefab that exists.
TEST_F(AssetsLoad, TheBootPoolHoldsEveryTemplateTheGameAsksFor) {
    const fs::path root = fs::path(ZK_SOURCE_DIR) / "assets";
    std::ifstream in(root / "scenes" / "Boot.json");
    const Json boot = Json::parse(in, nullptr, false);
    ASSERT_TRUE(boot.is_object());
    std::map<std::string, std::string> templates;  // name -> prefab
    for (const Json& node : boot["objects"])
        if (node.value("name", std::string()) == "ObjectsManager")
            for (const Json& child : node.value("children", Json::array()))
                templates[child.value("name", std::string())] =
                    child.value("prefab", std::string());
    const char* const asked[] = {"ZarvikUi",
                                 "ZarvikHuman",
                                 "ZarvikEye",
                                 "Blood",
                                 "BloodExplosionSpiky",
                                 "BloodSplatDirectional",
                                 "NukeConeExplosionFire",
                                 "ZarvikOilDrum",
                                 "SparkExplosion",
                                 "SparkExplosionYellow"};
    for (const char* name : asked) {
        const auto it = templates.find(name);
        ASSERT_NE(it, templates.end()) << "no pool template " << name;
        EXPECT_TRUE(fs::is_regular_file(root / (it->second + ".json"))) << it->second;
    }
    // The gorilla's drum bursts only on the player it strikes: the thrown kind.
    EXPECT_EQ(templates["ZarvikOilDrum"], "Prefabs/ZarvikOilDrumThrown");
}

// The check itself: a made-up type and a made-up field are both caught.
TEST_F(AssetsLoad, TheCheckCatchesAnUnknownTypeAndAnUnknownField) {
    const Json node = Json::parse(R"({"name": "Box", "components": [
        {"type": "Rigidbody", "mass": 2, "masss": 3},
        {"type": "NoSuchComponent"}],
        "children": [{"name": "Lid", "colour": 1}]})");
    std::vector<std::string> problems;
    CheckNode(node, "test", problems);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("Rigidbody has no field \"masss\""), std::string::npos);
    EXPECT_NE(problems[1].find("unknown component type \"NoSuchComponent\""), std::string::npos);
    EXPECT_NE(problems[2].find("unknown node key \"colour\""), std::string::npos);
}

}  // namespace
