/*
 * Builds one line renderer object per bone with children, leaving out the root, on the first
 * LateUpdate. That call and later ones refill the renderers from the bones' current positions, so
 * the lines follow the pose.
 */
#include "game/tools/SkeletonLines.h"

#include <functional>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

namespace zarvik {

ZK_COMPONENT_IMPL(SkeletonLines)

void SkeletonLines::Build() {
    built_ = true;
    if (!skeleton || !world()) return;
    // A std::function, because the visitor has to call itself for the children.
    std::function<void(zk::Transform&)> visit = [&](zk::Transform& bone) {
        // A bone without children gets no renderer of its own; it is an end point in its parent's
        // fan.
        if (bone.childCount() > 0 && &bone != skeleton.get()) {
            zk::GameObject* go =
                world()->CreateGameObject(bone.gameObject().name() + "_Line", &transform());
            auto* line = go->AddComponent<zk::LineRenderer>();
            line->SetWidth(width, width);
            line->SetColors(color, color);
            line->SetSharedMaterial(zk::Assets::Load<zk::Material>(kMaterial));
            lines_.push_back({&bone, line});
        }
        for (int i = 0; i < bone.childCount(); ++i) visit(*bone.GetChild(i));
    };
    visit(*skeleton);
}

void SkeletonLines::LateUpdate() {
    if (!built_) Build();
    std::vector<zk::Vector3> points;
    for (Line& l : lines_) {
        if (!l.bone || !l.renderer) continue;
        // A fan from the bone to each child: bone, child, bone, next child...
        points.clear();
        // Three children give six points, the bone's own position before each child's.
        for (int i = 0; i < l.bone->childCount(); ++i) {
            points.push_back(l.bone->position() + offset);
            points.push_back(l.bone->GetChild(i)->position() + offset);
        }
        l.renderer->SetPositions(points);
    }
}

}  // namespace zarvik
