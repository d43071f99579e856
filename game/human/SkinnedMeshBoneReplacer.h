#pragma once
// Re-targets a skinned mesh to another skeleton: each bone of `target` is
// replaced by the one transform under `root` with exactly the same name.
// An authoring tool; nothing in the game calls it.
#include "engine/core/Component.h"

namespace zk {
class SkinnedMeshRenderer;
class Transform;
}  // namespace zk

namespace zarvik {

class SkinnedMeshBoneReplacer : public zk::Component {
    ZK_COMPONENT(SkinnedMeshBoneReplacer, zk::Component)
public:
    zk::Ref<zk::SkinnedMeshRenderer> target;
    zk::Ref<zk::Transform> root;
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("target", target);
        v("root", root);
    }
    /// False (and nothing changed) when a bone has no unique match.
    bool SetComponent();
};

}  // namespace zarvik
