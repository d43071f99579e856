#pragma once
// IdTable: from a physics id back to the component it was made for.
//
// Each slot keeps the full id (generation included) and a weak Ref to the
// component, so an id from an earlier record of the slot, or one whose
// component has been destroyed, resolves to null rather than to a dangling
// or unrelated object. Lookups never allocate; Set grows the table only when
// a new slot index appears.
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"

namespace zk {

template <class IdT, class T>
class IdTable {
public:
    void Set(IdT id, T* target) {
        if (id.IsNull()) return;
        if (slots_.size() <= id.index) slots_.resize(size_t(id.index) + 1);
        slots_[id.index].id = id;
        slots_[id.index].target = target;
    }
    /// Room for ids up to 'slots' without growing.
    void Reserve(size_t slots) { slots_.reserve(slots); }
    void Clear(IdT id) {
        if (Get(id)) slots_[id.index] = Slot{};
    }
    T* Get(IdT id) const {
        if (id.IsNull() || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.id == id ? s.target.get() : nullptr;
    }

private:
    struct Slot {
        IdT id;
        Ref<T> target;
    };
    std::vector<Slot> slots_;
};

}  // namespace zk
