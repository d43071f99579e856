#pragma once
// PairTable: map from a 64-bit pair key to a value, open-addressed, for the
// contact bookkeeping of PhysicsScene's step.
//
// Clear() keeps the slots, so a step that touches no more pairs than an
// earlier one allocates nothing (a node-based map allocates a node per pair
// per step). Iteration follows insertion order, which keeps the event order
// reproducible.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zk::physics {

template <class V>
class PairTable {
public:
    V* Find(std::uint64_t key) {
        return const_cast<V*>(static_cast<const PairTable&>(*this).Find(key));
    }
    const V* Find(std::uint64_t key) const {
        if (slots_.empty()) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (!s.used) return nullptr;
            if (s.key == key) return &s.value;
        }
    }
    /// The value under 'key', inserted as 'value' if absent; true when inserted.
    std::pair<V*, bool> TryEmplace(std::uint64_t key, const V& value) {
        if ((order_.size() + 1) * 2 > slots_.size()) Grow();
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (!s.used) {
                s.used = true;
                s.key = key;
                s.value = value;
                order_.push_back(i);
                return {&s.value, true};
            }
            if (s.key == key) return {&s.value, false};
        }
    }
    /// Room for 'count' entries without growing.
    void Reserve(size_t count) {
        // Grow sizes RemoveIf's scratch as well: a body removed in a step (a
        // kill) must not allocate it.
        while (slots_.size() < 2 * count) Grow();
    }
    void Clear() {
        for (size_t i : order_) slots_[i].used = false;
        order_.clear();
    }
    size_t Size() const { return order_.size(); }
    template <class F>
    void ForEach(F&& f) const {
        for (size_t i : order_) f(slots_[i].key, slots_[i].value);
    }
    /// Drops the entries for which pred(key, value) holds (not per step: it
    /// rebuilds the table).
    template <class F>
    void RemoveIf(F&& pred) {
        std::vector<std::pair<std::uint64_t, V>>& kept = kept_;
        kept.clear();
        for (size_t i : order_)
            if (!pred(slots_[i].key, slots_[i].value))
                kept.emplace_back(slots_[i].key, slots_[i].value);
        Clear();
        for (const auto& [key, value] : kept) TryEmplace(key, value);
    }
    void Swap(PairTable& other) {
        slots_.swap(other.slots_);
        order_.swap(other.order_);
        std::swap(mask_, other.mask_);
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        V value{};
        bool used = false;
    };
    size_t Home(std::uint64_t key) const {
        key ^= key >> 33;  // the ids are small and dense: mix them
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return static_cast<size_t>(key) & mask_;
    }
    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        std::vector<size_t> oldOrder;
        oldOrder.swap(order_);
        size_t n = std::max<size_t>(64, old.size() * 2);
        slots_.assign(n, Slot{});
        mask_ = n - 1;
        order_.reserve(n / 2);
        kept_.reserve(n / 2);
        for (size_t i : oldOrder) TryEmplace(old[i].key, old[i].value);
    }

    std::vector<Slot> slots_;
    std::vector<size_t> order_;  // used slots, in insertion order
    size_t mask_ = 0;
    std::vector<std::pair<std::uint64_t, V>> kept_;  // RemoveIf's scratch
};

}  // namespace zk::physics
