/*
 * Tears a rope where a sword touches it. Awake hooks into the rope's contact callback, which
 * passes each touched collider and particle to OnObiCollisionEnter. The component's enabled state
 * doubles as the record that the rope is still whole: the first successful cut disables it, and
 * OnDestroy unhooks the callback.
 */
#include "game/levels/ZarvikRope.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/rope/Rope.h"
#include "game/app/Registries.h"
#include "game/audio/ZarvikSoundManager.h"
#include "game/human/ZarvikSword.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ZarvikRope)

void ZarvikRope::Awake() {
    if (!rope) rope = gameObject().GetComponent<zk::Rope>();
    if (zk::Rope* r = rope.get()) {
        zk::Ref<ZarvikRope> self(this);
        r->onContact = [self](zk::Collider& c, int particle) {
            // The reference is tested at each contact, so a callback that finds no component does
            // nothing.
            if (ZarvikRope* z = self.get()) z->OnObiCollisionEnter(c, particle);
        };
    }
}

void ZarvikRope::OnDestroy() {
    if (zk::Rope* r = rope.get()) r->onContact = nullptr;
}

void ZarvikRope::OnObiCollisionEnter(zk::Collider& collider, int particleIndex) {
    // The callback stays hooked after the cut, so this test is what stops a second tear.
    if (!enabled()) return;
    if (!rope) rope = gameObject().GetComponent<zk::Rope>();
    zk::Rope* r = rope.get();
    if (!r) return;
    if (!collider.gameObject().GetComponentInParent<ZarvikSword>()) return;
    const auto elements = r->Elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        // A particle inside the rope belongs to two neighbouring elements; the one with the lower
        // index is torn. If none matches, the rope stays enabled and a later contact can still cut
        // it.
        if (elements[i].particle1 != particleIndex && elements[i].particle2 != particleIndex)
            continue;
        // The cut sounds once something is cut.
        if (Registries::sound) Registries::sound->PlaySe("cut_body", 1, 1);
        r->TearElement(int(i));
        // Has to follow the tear, so that the constraints are built from the elements as they are
        // now.
        r->RebuildConstraints();
        SetEnabled(false);  // each rope tears once
        return;
    }
}

}  // namespace zarvik
