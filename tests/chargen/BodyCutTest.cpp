// Every cut of the swordsman rebinds colour regions of the body from one bone
// to another. After any set of cuts the skeleton falls apart into pieces (a
// cut bone leaves its parent, taking its descendants), and the skin must tear
// cleanly: each vertex follows bones of one piece only, and no triangle joins
// vertices of two pieces. Checked for each cut alone and for every set of
// cuts, applied in two orders.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "tests/chargen/HumanModel.h"

namespace chargen::test {
namespace {

struct Rebind {
    zk::Color32 color;
    const char* from;
    const char* to;
};
struct CutTable {
    const char* bone;
    std::vector<Rebind> calls;
};

constexpr zk::Color32 C(uint8_t r, uint8_t g, uint8_t b) {
    return {r, g, b, 255};
}

// The game's rebinding calls per cut bone, in order.
const std::vector<CutTable>& Tables() {
    static const std::vector<CutTable> tables = {
        {"Head",
         {{C(16, 0, 0), "Neck", "Head"},
          {C(16, 0, 0), "Spine2", "Head"},
          {C(32, 0, 0), "Neck", "Spine2"},
          {C(32, 0, 0), "Head", "Spine2"}}},
        {"Spine",
         {{C(32, 0, 0), "Hips", "Spine1"},
          {C(48, 0, 0), "Hips", "Spine2"},
          {C(64, 0, 0), "Spine", "Hips"},
          {C(64, 0, 0), "Spine1", "Hips"}}},
        {"LeftArm",
         {{C(0, 16, 0), "Spine1", "LeftArm"},
          {C(0, 16, 0), "Spine2", "LeftArm"},
          {C(0, 16, 0), "LeftShoulder", "LeftArm"},
          {C(32, 0, 0), "LeftArm", "Spine2"}}},
        {"LeftForeArm",
         {{C(0, 32, 0), "LeftArm", "LeftForeArm"}, {C(0, 16, 0), "LeftForeArm", "LeftArm"}}},
        {"RightArm",
         {{C(0, 64, 0), "Spine1", "RightArm"},
          {C(0, 64, 0), "Spine2", "RightArm"},
          {C(0, 64, 0), "RightShoulder", "RightArm"},
          {C(32, 0, 0), "RightArm", "Spine2"}}},
        {"RightForeArm",
         {{C(0, 80, 0), "RightArm", "RightForeArm"}, {C(0, 64, 0), "RightForeArm", "RightArm"}}},
        {"LeftUpLeg",
         {{C(64, 0, 0), "LeftUpLeg", "Hips"},
          {C(0, 0, 16), "Hips", "LeftUpLeg"},
          {C(0, 0, 16), "RightUpLeg", "LeftUpLeg"},
          {C(0, 0, 48), "LeftUpLeg", "RightUpLeg"},
          {C(48, 0, 0), "LeftUpLeg", "Spine1"}}},
        {"LeftLeg", {{C(0, 0, 16), "LeftLeg", "LeftUpLeg"}, {C(0, 0, 32), "LeftUpLeg", "LeftLeg"}}},
        {"RightUpLeg",
         {{C(64, 0, 0), "RightUpLeg", "Hips"},
          {C(0, 0, 48), "Hips", "RightUpLeg"},
          {C(0, 0, 48), "LeftUpLeg", "RightUpLeg"},
          {C(0, 0, 16), "RightUpLeg", "LeftUpLeg"},
          {C(48, 0, 0), "RightUpLeg", "Spine1"}}},
        {"RightLeg",
         {{C(0, 0, 48), "RightLeg", "RightUpLeg"}, {C(0, 0, 64), "RightUpLeg", "RightLeg"}}},
    };
    return tables;
}

class BodyCut : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        model_ = new HumanModel(HumanModel::Load(
            (std::filesystem::path(ZK_SOURCE_DIR) / "assets" / "Characters" / "Human.glb")
                .string()));
    }
    static void TearDownTestSuite() { delete model_; }

    int Joint(const std::string& bone) const {
        for (size_t j = 0; j < model_->joints.size(); ++j) {
            if (model_->JointName(int(j)) == "mixamorig1:" + bone) return int(j);
        }
        return -1;
    }

    // Applies the tables of 'cuts' in order to the vertex joints, as the
    // body split does (alpha ignored, weights untouched).
    std::vector<std::array<int, 4>> Apply(const std::vector<int>& cuts) const {
        auto joints = model_->vertexJoints;
        for (int cut : cuts) {
            for (const Rebind& call : Tables()[cut].calls) {
                const int from = Joint(call.from), to = Joint(call.to);
                for (size_t i = 0; i < joints.size(); ++i) {
                    const auto& c = model_->colors[i];
                    if (c.r != call.color.r || c.g != call.color.g || c.b != call.color.b) continue;
                    for (int& j : joints[i]) {
                        if (j == from) j = to;
                    }
                }
            }
        }
        return joints;
    }

    // The piece a joint ends up in: its nearest cut ancestor (itself
    // included), or the root.
    std::vector<int> Pieces(const std::vector<int>& cuts) const {
        std::set<int> cutNodes;
        for (int cut : cuts) cutNodes.insert(model_->joints[Joint(Tables()[cut].bone)]);
        std::vector<int> piece;
        for (int node : model_->joints) {
            int n = node;
            while (n >= 0 && !cutNodes.count(n) && model_->nodeNames[n] != "mixamorig1:Hips") {
                n = model_->nodeParent[n];
            }
            piece.push_back(n);
        }
        return piece;
    }

    // The piece each vertex follows after the cuts (-1: no weight at all).
    std::vector<int> VertexPieces(const std::vector<int>& cuts) const {
        const auto joints = Apply(cuts);
        const auto piece = Pieces(cuts);
        std::vector<int> out(joints.size(), -1);
        for (size_t i = 0; i < joints.size(); ++i)
            for (int k = 0; k < 4; ++k)
                if (model_->vertexWeights[i][k] > 0) out[i] = piece[joints[i][k]];
        return out;
    }

    // Empty when the tear is clean, else what went wrong.
    std::string CheckTear(const std::vector<int>& cuts) const {
        const auto joints = Apply(cuts);
        const auto piece = Pieces(cuts);
        std::vector<int> vertexPiece(joints.size(), -1);
        for (size_t i = 0; i < joints.size(); ++i) {
            for (int k = 0; k < 4; ++k) {
                if (model_->vertexWeights[i][k] <= 0) continue;
                const int p = piece[joints[i][k]];
                if (vertexPiece[i] >= 0 && vertexPiece[i] != p) {
                    return "vertex " + std::to_string(i) + " follows two pieces";
                }
                vertexPiece[i] = p;
            }
        }
        const auto& idx = model_->indices;
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            if (vertexPiece[idx[t]] != vertexPiece[idx[t + 1]] ||
                vertexPiece[idx[t]] != vertexPiece[idx[t + 2]]) {
                return "triangle " + std::to_string(t / 3) + " spans two pieces";
            }
        }
        // Each cut takes skin with it.
        for (int cut : cuts) {
            const int cutNode = model_->joints[Joint(Tables()[cut].bone)];
            if (std::count(vertexPiece.begin(), vertexPiece.end(), cutNode) == 0) {
                return std::string("no skin leaves with ") + Tables()[cut].bone;
            }
        }
        return {};
    }

    static HumanModel* model_;
};
HumanModel* BodyCut::model_ = nullptr;

TEST_F(BodyCut, EachCutTearsCleanly) {
    ASSERT_TRUE(model_->loaded) << model_->error;
    for (const auto& table : Tables()) ASSERT_GE(Joint(table.bone), 0) << table.bone;
    for (int cut = 0; cut < int(Tables().size()); ++cut) {
        EXPECT_EQ(CheckTear({cut}), "") << "cutting " << Tables()[cut].bone;
    }
}

// Every cut opens onto red on both sides: the piece that leaves and the one
// it leaves from each take a wound cap (the second primitive) lying at the
// cut joint.
TEST_F(BodyCut, EveryCutShowsAWoundCapOnBothSides) {
    ASSERT_TRUE(model_->loaded) << model_->error;
    ASSERT_EQ(model_->primitiveFirstVertex.size(), 2u) << "skin and wound caps";
    const uint32_t firstWound = model_->primitiveFirstVertex[1];
    for (int cut = 0; cut < int(Tables().size()); ++cut) {
        const char* bone = Tables()[cut].bone;
        const int node = model_->joints[Joint(bone)];
        const zk::Vector3 at = model_->nodeWorld[node].GetPosition();
        const auto piece = VertexPieces({cut});
        // One cut: the bone's piece leaves, the rest stays with the hips.
        const int leaving = node, staying = Pieces({})[Joint(bone)];
        int near[2] = {0, 0};
        for (uint32_t v = firstWound; v < model_->positions.size(); ++v) {
            if (zk::Vector3::Distance(model_->positions[v], at) > 0.12f) continue;
            if (piece[v] == leaving) ++near[0];
            if (piece[v] == staying) ++near[1];
        }
        EXPECT_GT(near[0], 0) << "no wound on the cut-off side of " << bone;
        EXPECT_GT(near[1], 0) << "no wound on the body's side of " << bone;
    }
}

TEST_F(BodyCut, EverySetOfCutsTearsCleanlyInEitherOrder) {
    ASSERT_TRUE(model_->loaded) << model_->error;
    const int n = int(Tables().size());
    int failures = 0;
    for (int set = 1; set < (1 << n) && failures < 5; ++set) {
        std::vector<int> cuts;
        for (int b = 0; b < n; ++b) {
            if (set & (1 << b)) cuts.push_back(b);
        }
        for (bool reversed : {false, true}) {
            std::vector<int> order = cuts;
            if (reversed) std::reverse(order.begin(), order.end());
            const std::string problem = CheckTear(order);
            if (!problem.empty()) {
                std::string names;
                for (int c : order) names += std::string(Tables()[c].bone) + " ";
                ADD_FAILURE() << "cuts " << names << ": " << problem;
                ++failures;
            }
        }
    }
}

}  // namespace
}  // namespace chargen::test
