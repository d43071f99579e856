#pragma once
// The object pool: templates are inactive children of the pool's object, each
// moved under a root named like it; copies are handed out from the inactive
// children of that root, or made there by instantiating the template. A copy
// is free again once it is deactivated. One handed out under another parent
// (a splatter on a limb) is remembered, and once it is inactive it comes back
// under its root at the next request for its name; one destroyed with its
// parent is simply gone. Built on the engine core's scene graph.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace zarvik {

/// How many copies of a template to keep made (see ObjectsManager::Warm).
struct PoolWarmth {
    std::string name;
    int count = 0;
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("count", count);
    }
};

class ObjectsManager : public zk::Component {
    ZK_COMPONENT(ObjectsManager, zk::Component)
public:
    using Vector3 = zk::Vector3;
    using Quaternion = zk::Quaternion;

    /// Templates; the scene's list, joined at initialisation by the pool
    /// object's children.
    std::vector<zk::Ref<zk::GameObject>> prefabs;
    /// Copies made ahead by Warm, per template name; a template used more
    /// at once in play is kept at that many instead.
    std::vector<PoolWarmth> warm;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("prefabs", prefabs);
        v("warm", warm);
    }

    void OnEnable() override;

    /// Activated copy, placed where it was last (a new copy: the template's
    /// local pose under its root); null for an unknown name.
    zk::GameObject* GetItem(std::string_view name);
    template <class T>
    T* GetItem(std::string_view name) {
        return ComponentOf<T>(GetItem(name));
    }
    zk::GameObject* GetPrefab(std::string_view name);
    template <class T>
    T* GetPrefab(std::string_view name) {
        return ComponentOf<T>(GetPrefab(name));
    }

    /// Under its root at local `pos` (metres) with identity local rotation.
    template <class T>
    T* SetLocal(std::string_view name, const Vector3& pos) {
        return ComponentOf<T>(SetLocal(name, pos, Quaternion::identity()));
    }
    template <class T>
    T* SetLocal(std::string_view name, const Vector3& pos, const Quaternion& rot) {
        return ComponentOf<T>(SetLocal(name, pos, rot));
    }
    /// Moved under `parent` keeping its world pose, then local position `pos`.
    template <class T>
    T* SetParentLocal(std::string_view name, zk::Transform* parent, const Vector3& pos) {
        return ComponentOf<T>(Place(name, parent, &pos, nullptr, Space::Local, true));
    }
    template <class T>
    T* SetParentLocal(std::string_view name, zk::Transform* parent, const Vector3& pos,
                      const Quaternion& rot) {
        return ComponentOf<T>(Place(name, parent, &pos, &rot, Space::Local, true));
    }
    /// Moved under `parent`, then world position `position`.
    template <class T>
    T* SetParentWorld(std::string_view name, zk::Transform* parent, const Vector3& position) {
        return ComponentOf<T>(Place(name, parent, &position, nullptr, Space::World, true));
    }
    void SetParentWorld(std::string_view name, zk::Transform* parent, const Vector3& position,
                        const Quaternion& rotation) {
        Place(name, parent, &position, &rotation, Space::World, true);
    }
    template <class T>
    T* SetParentWorld(std::string_view name, zk::Transform* parent, const Vector3& position,
                      const Quaternion& rotation) {
        return ComponentOf<T>(Place(name, parent, &position, &rotation, Space::World, true));
    }
    zk::GameObject* SetWorld(std::string_view name, const Vector3& position) {
        return Place(name, nullptr, &position, nullptr, Space::World, true);
    }
    /// Left inactive unless `setActive`; an inactive copy still counts as free.
    template <class T>
    T* SetWorld(std::string_view name, const Vector3& position, bool setActive) {
        return ComponentOf<T>(Place(name, nullptr, &position, nullptr, Space::World, setActive));
    }
    zk::GameObject* SetWorld(std::string_view name, const Vector3& position,
                             const Quaternion& rotation) {
        return Place(name, nullptr, &position, &rotation, Space::World, true);
    }
    template <class T>
    T* SetWorld(std::string_view name, const Vector3& position, const Quaternion& rotation) {
        return ComponentOf<T>(SetWorld(name, position, rotation));
    }

    /// A root of that name exists (a template is not required).
    bool HasPrefab(std::string_view name);
    zk::Transform* GetRoot(std::string_view name) const;
    /// Adds a root without a template (names registered by the effect player).
    zk::Transform* AddRoot(std::string_view name);
    void ReleaseItem(zk::GameObject* item);
    /// Brings every effect lent to another parent (a copy with a particle
    /// system, which ends by itself) back under its root, inactive. Called
    /// before a level goes: its limbs would take their splatters with them,
    /// and every level would make its own again. Effects still playing under
    /// the roots (a missile's smoke, a burst's fire) are switched off too, so
    /// nothing of the old level drifts over the next one.
    void RecallEffects();
    /// Deactivates every child of every root.
    void ReleaseAll();
    /// Makes copies (inactive, their bodies' physics objects made too) until
    /// each template has its warm count or the most it has had in use at once,
    /// whichever is more. Called between levels, so that a fight's bursts of
    /// effects take copies already made instead of making them in a step.
    void Warm();
    /// The most copies of a template in use at once so far.
    int PeakInUse(std::string_view name) const;

private:
    enum class Space { Local, World };

    template <class T>
    static T* ComponentOf(zk::GameObject* object) {
        return object ? object->GetComponent<T>() : nullptr;
    }
    void Init();
    zk::GameObject* SetLocal(std::string_view name, const Vector3& pos, const Quaternion& rot);
    /// Hands out, optionally re-parents, places, and activates last so that
    /// activation sees the final place. Null when the name yields nothing.
    zk::GameObject* Place(std::string_view name, zk::Transform* parent, const Vector3* position,
                          const Quaternion* rotation, Space space, bool activate);
    zk::GameObject* GetItemInternal(std::string_view name);
    zk::GameObject* MakeCopy(zk::GameObject& source, zk::Transform& root);
    /// Copies of the template at root 'index': made (free or not) and in use.
    void CountCopies(size_t index, int& made, int& inUse) const;
    void NoteInUse(std::string_view name);

    /// A copy inactive again away from its root, moved back under it; null
    /// when there is none for this template.
    zk::GameObject* Reclaim(const zk::GameObject* source, zk::Transform* root);
    void Lend(zk::GameObject& item);

    std::vector<zk::Ref<zk::Transform>> roots;  // one per template name, creation order
    std::vector<int> peak_;                     // per root: most copies in use at once
    // Copies handed out under another parent, in hand-out order.
    std::vector<zk::Ref<zk::GameObject>> lent_;
    bool init = false;
};

}  // namespace zarvik
