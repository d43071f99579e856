#include "game/levels/BladeMarks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Texture2D.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/human/ZarvikHuman.h"
#include "game/human/ZarvikSword.h"
#include "game/tools/MeshPaint.h"

namespace zarvik {

ZK_COMPONENT_IMPL(BladeMarks)

namespace {
constexpr float kBrushHeight = 1.0f;  // m the projector stands above the tip
constexpr int kMaxStamps = 12;        // per blade and frame; a faster blade leaves gaps
constexpr float kBelow = 0.3f;        // m under the surface a tip still marks it
}  // namespace

void BladeMarks::LateUpdate() {
    ZarvikLevel* level = Registries::level;
    if (!meshPaint || !texture || !level) return;
    touchingNext_.clear();
    if (level->player) MarkBladeOf(level->player->unit.get());
    for (const auto& enemy : level->enemies)
        if (enemy) MarkBladeOf(enemy->unit.get());
    touching_.swap(touchingNext_);
}

void BladeMarks::MarkBladeOf(ZarvikUnit* unit) {
    auto* human = dynamic_cast<ZarvikHuman*>(unit);
    if (!human || !human->sword) return;
    auto* filter = human->sword->gameObject().GetComponentInChildren<zk::MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    // The blade's lowest vertex is its tip, or its edge when it lies flat.
    const zk::Matrix4x4& m = filter->transform().localToWorldMatrix();
    zk::Vector3 lowest{0, std::numeric_limits<float>::max(), 0};
    for (const zk::Vector3& v : filter->sharedMesh()->vertices()) {
        const zk::Vector3 w = m.MultiplyPoint3x4(v);
        if (w.y < lowest.y) lowest = w;
    }
    // Along the way the tip went since last frame, stamps half a spot
    // apart: each lands where that point of the way was near enough.
    const Touch* last = nullptr;
    for (const Touch& t : touching_)
        if (t.unit == unit) last = &t;
    int stamps = 1;
    if (last) {
        const float way = zk::Vector3::Distance(last->tip, lowest);
        stamps = std::clamp(static_cast<int>(way / (spot / 2)), 1, kMaxStamps);
    }
    for (int i = 1; i <= stamps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(stamps);
        MarkAt(last ? zk::Vector3::Lerp(last->tip, lowest, f) : lowest);
    }
    touchingNext_.push_back({unit, lowest});
}

bool BladeMarks::MarkAt(const zk::Vector3& tip) {
    if (!meshPaint || !texture) return false;
    const float height = tip.y - meshPaint->transform().position().y;
    // A blade pressed into the floor below marks it too; one far below is
    // under the floor, not on it.
    if (!(height < reach) || height < -kBelow) return false;
    // A projector above the tip looking straight down, `spot` wide at the
    // surface; what falls outside the surface paints nothing.
    const zk::Vector3 eye = tip + zk::Vector3(0, kBrushHeight - height, 0);
    const zk::Quaternion down =
        zk::Quaternion::LookRotation(zk::Vector3::down(), zk::Vector3::forward());
    const zk::Matrix4x4 view = zk::Matrix4x4::Scale({1, 1, -1}) *
                               zk::Matrix4x4::TRS(eye, down, zk::Vector3::one()).inverse();
    const float fov = 2 * std::atan(spot / 2 / kBrushHeight) * 57.29578f;
    const zk::Matrix4x4 projection = zk::Matrix4x4::Perspective(fov, 1, 0.1f, 2 * kBrushHeight);
    if (!meshPaint->Paint(texture.ptr, view, projection, zk::Vector3::down())) return false;
    ++marks_;
    return true;
}

}  // namespace zarvik
