// Ribbon meshes, numbers of digit models and voxel walls.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/tools/LineMesh.h"
#include "game/tools/NumberMesh.h"
#include "game/tools/ToolTypes.h"
#include "game/tools/VoxelBlock.h"
#include "game/tools/VoxelBlocks.h"

namespace zarvik {
namespace {

using zk::GameObject;
using zk::Vector3;

// The world for the ribbon, number and voxel tests. Derived fixtures must call this SetUp first,
// since they create objects in the active world.
class DressingTools : public testing::Test {
protected:
    void SetUp() override {
        RegisterToolTypes();
        world.MakeActive();
    }
    zk::World world;
};

TEST_F(DressingTools, RibbonAlongAPolyline) {
    GameObject* go = world.CreateGameObject("Ribbon");
    go->AddComponent<zk::MeshFilter>();
    auto* line = go->AddComponent<LineMesh>();
    line->SetLine({{0, 0, 0}, {1, 0, 0}});
    const zk::Mesh& m = *line->mesh();
    // 22 vertices are 11 pairs across the line, and the 10 strips between them take two triangles
    // each, which makes 20.
    ASSERT_EQ(m.vertexCount(), 22);
    EXPECT_EQ(m.GetTriangles(0).size(), 20u * 3);
    EXPECT_EQ(go->GetComponent<zk::MeshFilter>()->sharedMesh(), line->mesh());
    // 0.1 wide across the line, in the plane z = 0, facing +z; the last pair
    // meets at the end point.
    EXPECT_NEAR(Vector3::Distance(m.vertices()[0], m.vertices()[1]), 0.1f, 1e-6f);
    // The width is split evenly about the line: half of 0.1 puts the first vertex at -0.05 and its
    // partner at 0.05.
    EXPECT_NEAR(m.vertices()[0].y, -0.05f, 1e-6f);
    for (const Vector3& v : m.vertices()) EXPECT_EQ(v.z, 0);
    for (const Vector3& n : m.normals()) EXPECT_EQ(n.z, 1);
    EXPECT_EQ(m.vertices()[20].x, m.vertices()[21].x);
    // Every triangle faces +z, as its normals do (the last ones close onto
    // the end point and have no area).
    const auto& t = m.GetTriangles(0);
    // Counts the triangles that have an area. Of the 20, the two in the last strip may be flat, so
    // at least 18 must face forwards; a negative z would mean reversed winding.
    int facing = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
        const Vector3 a = m.vertices()[t[i]], b = m.vertices()[t[i + 1]],
                      c = m.vertices()[t[i + 2]];
        const float z = Vector3::Cross(b - a, c - a).z;
        EXPECT_GE(z, 0) << "triangle " << i / 3;
        facing += z > 0;
    }
    EXPECT_GE(facing, 18);
    // The same component is used again, so the old 22 vertices must be gone and not just left in
    // place.
    line->SetLine({{5, 5, 5}});
    EXPECT_EQ(line->mesh()->vertexCount(), 0) << "one point: no ribbon";
    EXPECT_TRUE(line->mesh()->GetTriangles(0).empty());
}

class NumberTest : public DressingTools {
protected:
    void SetUp() override {
        DressingTools::SetUp();
        GameObject* models = world.CreateGameObject("Digits");
        // The digit models are children in the order 0 to 9 and are named after their digit, so
        // the names of the shown copies tell which model was used. They are inactive, so they
        // don't show themselves.
        for (int d = 0; d < 10; ++d)
            world.CreateGameObject("digit" + std::to_string(d), &models->transform())
                ->SetActive(false);
        // Made here but not handed to the number; a test that wants a sign sets minusModel itself.
        minus = world.CreateGameObject("minus");
        minus->SetActive(false);
        GameObject* shown = world.CreateGameObject("Shown");
        number = shown->AddComponent<NumberMesh>();
        number->digitWidth = 0.4f;
        number->prefabRoot = &models->transform();
        number->numberRoot = &shown->transform();
    }
    // The names and x positions of what is shown after the frame ends.
    std::vector<std::pair<std::string, float>> Shown() {
        // Digits that were replaced may still be children until the frame ends, so reading without
        // this tick could list old and new together.
        world.Tick(0.01);
        std::vector<std::pair<std::string, float>> out;
        const zk::Transform& root = *number->numberRoot;
        for (int i = 0; i < root.childCount(); ++i)
            out.emplace_back(root.GetChild(i)->gameObject().name(),
                             root.GetChild(i)->localPosition().x);
        return out;
    }
    NumberMesh* number = nullptr;
    GameObject* minus = nullptr;
};

TEST_F(NumberTest, DigitsReplaceThoseShownBefore) {
    number->SetNumber(77);
    // Lets the 77 really appear first, so that the next number has two digits to remove.
    Shown();
    number->SetNumber(405);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].first, "digit4");
    EXPECT_EQ(shown[1].first, "digit0");
    EXPECT_EQ(shown[2].first, "digit5");
    // Digits stand digitWidth apart from the left: index 1 at 0.4 and index 2 at 0.8.
    EXPECT_FLOAT_EQ(shown[1].second, 0.4f);
    EXPECT_FLOAT_EQ(shown[2].second, 0.8f);
    // The models are inactive, so the copies have to be switched on.
    EXPECT_TRUE(number->numberRoot->GetChild(0)->gameObject().activeSelf());
}

// In C++ the remainder keeps the sign, -12 % 10 being -2, which would be no valid index into the
// ten models.
TEST_F(NumberTest, NegativeNumbersNeverAskForANegativeDigit) {
    number->SetNumber(-12);
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 2u) << "no minus model: the digits alone";
    EXPECT_EQ(shown[0].first, "digit1");
    number->minusModel = &minus->transform();
    // -2147483648 has no positive counterpart in 32 bits, so simply negating it would overflow.
    // Its ten digits and the minus make 11 models, from 2 to 8.
    number->SetNumber(std::numeric_limits<int32_t>::min());
    shown = Shown();
    ASSERT_EQ(shown.size(), 11u);
    EXPECT_EQ(shown[0].first, "minus");
    EXPECT_EQ(shown[1].first, "digit2");
    EXPECT_EQ(shown[10].first, "digit8");
}

// A unit cube as the shape to fill, an inactive block as the template, and a wall that copies the
// template into the cells.
class VoxelTest : public DressingTools {
protected:
    void SetUp() override {
        DressingTools::SetUp();
        shape = world.CreateGameObject("Shape");
        shape->AddComponent<zk::MeshFilter>()->SetSharedMesh(zk::Primitives::Cube());
        GameObject* templ = world.CreateGameObject("Voxel");
        templ->AddComponent<zk::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        templ->AddComponent<zk::Rigidbody>()->SetIsKinematic(true);
        // Off in the template, so a block seen enabled later was switched on by the wall's own
        // rule.
        templ->AddComponent<zk::MeshRenderer>()->SetEnabled(false);
        auto* block = templ->AddComponent<VoxelBlock>();
        // Comes after the collider, body and renderer are added; the test never sets the block's
        // body and renderer fields itself.
        block->Reset();
        templ->SetActive(false);
        wall = world.CreateGameObject("Wall")->AddComponent<VoxelBlocks>();
        wall->meshFilter = shape->GetComponent<zk::MeshFilter>();
        wall->voxelPrefab = block;
        wall->voxelRoot = &wall->transform();
    }
    // Finds a block by its grid coordinates with a plain search; null when that cell has no block.
    VoxelBlock* At(int x, int y, int z) {
        for (auto& b : wall->voxcels)
            if (b->coordX == x && b->coordY == y && b->coordZ == z) return b.get();
        return nullptr;
    }
    GameObject* shape = nullptr;
    VoxelBlocks* wall = nullptr;
};

TEST_F(VoxelTest, FillCountsCellsWithBothEndsAndRefusesBadSizes) {
    struct Case {
        float size;
        Vector3 scale;
        int expected;
    };
    for (Case c : {Case{0.5f, {1, 1, 1}, 27}, Case{0.3f, {1, 1, 1}, 64}, Case{0.5f, {2, 1, 1}, 45},
                   Case{0, {1, 1, 1}, 0}, Case{-1, {1, 1, 1}, 0},
                   Case{std::numeric_limits<float>::quiet_NaN(), {1, 1, 1}, 0},
                   Case{0.01f, {1, 1, 1}, 0}}) {  // a million blocks: refused
        // Emptied for each case, so the size checked below counts this Fill alone.
        wall->voxcels.clear();
        wall->voxelSize = c.size;
        shape->transform().SetLocalScale(c.scale);
        EXPECT_EQ(wall->Fill(), c.expected) << c.size;
        EXPECT_EQ(int(wall->voxcels.size()), c.expected);
    }
}

TEST_F(VoxelTest, SurfaceBlocksShowAndAStruckBlockBreaksLoose) {
    shape->transform().SetLocalScale({1, 1, 1});
    ASSERT_EQ(wall->Fill(), 27);
    // Coordinates run from 0 to 2, so (1, 1, 1) is the only block enclosed on all six sides, while
    // (1, 1, 0) lacks the neighbour at z = -1.
    VoxelBlock* centre = At(1, 1, 1);
    VoxelBlock* face = At(1, 1, 0);
    ASSERT_TRUE(centre && face);
    EXPECT_EQ(centre->neighbors.size(), 6u);
    EXPECT_EQ(face->neighbors.size(), 5u);
    EXPECT_TRUE(face->renderer->enabled()) << "five neighbours: on the surface";
    EXPECT_FALSE(centre->renderer->enabled()) << "six neighbours: hidden";
    // Breaks the block directly, without a collision. The block stops being kinematic so physics
    // can move it, and the centre drops from six neighbours to five, which makes it a surface
    // block that must show.
    face->Break();
    EXPECT_TRUE(face->broken());
    EXPECT_FALSE(face->body->isKinematic());
    EXPECT_TRUE(centre->renderer->enabled()) << "its neighbour left the wall";
}

}  // namespace
}  // namespace zarvik
