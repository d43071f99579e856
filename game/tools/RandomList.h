#pragma once
// Weighted random choice over a list of values, drawn from the game's seeded
// random source. Only positive weights can be chosen: an item of weight 0
// (or less, or NaN) is never returned, and a list without a positive weight
// gives nothing.
#include <optional>
#include <vector>

namespace zarvik {

template <class T>
class RandomList {
public:
    struct Item {
        float weight = 0;
        T value{};
    };
    std::vector<Item> items;

    void AddItem(float weight, T value) { items.push_back({weight, std::move(value)}); }
    /// One value, each with a chance of its weight over the sum.
    std::optional<T> GetItem() const {
        const int i = Pick(items);
        if (i < 0) return std::nullopt;
        return items[static_cast<size_t>(i)].value;
    }
    /// Up to `count` values without repeating an item.
    std::vector<T> GetItems(int count) const {
        std::vector<Item> pool = items;
        std::vector<T> result;
        for (int n = 0; n < count; ++n) {
            const int i = Pick(pool);
            if (i < 0) break;
            result.push_back(pool[static_cast<size_t>(i)].value);
            pool.erase(pool.begin() + i);
        }
        return result;
    }

private:
    static float Weight(const Item& item) { return item.weight > 0 ? item.weight : 0.0f; }
    static int Pick(const std::vector<Item>& from);
};

/// Index of the item a uniform draw lands on, -1 when no weight is positive.
int PickWeighted(const std::vector<float>& weights);

template <class T>
int RandomList<T>::Pick(const std::vector<Item>& from) {
    std::vector<float> weights;
    weights.reserve(from.size());
    for (const Item& item : from) weights.push_back(Weight(item));
    return PickWeighted(weights);
}

}  // namespace zarvik
