/*
 * Runs a figure's shader animation by feeding it a growing time value. Start widens the mesh
 * bounds, randomises the Animator if there is one, and calls Play, which creates the CoAnimate
 * routine. LateUpdate resumes that routine once per frame, and each resume writes the new time to
 * the renderer's property block.
 */
#include "game/tools/MeshAnimator.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace zarvik {

ZK_COMPONENT_IMPL(MeshAnimator)

namespace {

// The shader moves vertices anywhere inside the baked box ("_BoundsMin",
// "_BoundsSize", in the mesh's space): cull by that box, not the bind pose,
// or a raised arm at a screen edge would vanish.
void CoverBakedBounds(zk::Mesh& mesh, const zk::Material& material) {
    if (!material.properties.HasVector("_BoundsMin") ||
        !material.properties.HasVector("_BoundsSize"))
        return;
    const zk::Vector4 lo = material.GetVector("_BoundsMin");
    const zk::Vector4 size = material.GetVector("_BoundsSize");
    const zk::Vector3 min{lo.x, lo.y, lo.z}, max = min + zk::Vector3{size.x, size.y, size.z};
    // The box only grows, so figures sharing this mesh can each repeat the step without changing
    // the result.
    zk::Bounds b = mesh.bounds();
    b.Encapsulate(min);
    b.Encapsulate(max);
    mesh.SetBounds(b);
}

}  // namespace

void MeshAnimator::Start() {
    if (!meshRenderer) meshRenderer = gameObject().GetComponent<zk::MeshRenderer>();
    if (!meshFilter) meshFilter = gameObject().GetComponent<zk::MeshFilter>();
    if (meshFilter && meshRenderer && meshFilter->sharedMesh() && meshRenderer->sharedMaterial())
        CoverBakedBounds(*meshFilter->sharedMesh(), *meshRenderer->sharedMaterial());
    if (auto* animator = gameObject().GetComponentInChildren<zk::Animator>()) {
        animator->Play("Running", 0, zk::Random::Range(0.0f, 1.0f));
        animator->speed = zk::Random::Range(0.8f, 1.2f);
    }
    // Play ignores this number, but drawing it advances the random sequence, so removing the call
    // would shift later draws. If "Running" is not listed, no routine starts and LateUpdate has
    // nothing to resume.
    Play("Running", zk::Random::Range(0.0f, 1.0f));
}

void MeshAnimator::LateUpdate() {
    if (co_) co_->MoveNext();
}

void MeshAnimator::Play(const std::string& animationName, float normalizedTime) {
    (void)normalizedTime;
    if (std::find(animationNames.begin(), animationNames.end(), animationName) ==
        animationNames.end())
        return;
    // Destroys the old routine before CoAnimate is called; emplace alone would evaluate its
    // argument first.
    co_.reset();
    co_.emplace(CoAnimate(), true);
}

Routine MeshAnimator::CoAnimate() {
    float t = zk::Random::Range(0.0f, 1.0f);
    co_yield nullptr;
    // Lives in the coroutine's frame, so one block is reused across yields.
    zk::MaterialPropertyBlock block;
    for (;;) {
        // Time accumulates without wrapping here; at speed 2, a frame of 0.02 s adds 0.04.
        t += zk::Time::deltaTime() * animationSpeed;
        block.SetFloat("_AnimationTime", t);
        if (meshRenderer) meshRenderer->SetPropertyBlock(block);
        co_yield nullptr;
    }
}

}  // namespace zarvik
