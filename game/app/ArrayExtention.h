#pragma once
// Two operations over any array-like range (std::vector, std::array, spans).
#include <iterator>
#include <type_traits>
#include <utility>

namespace zarvik {

class ArrayExtention {
public:
    /// Calls `action` on every element in order; a missing (null) action does nothing.
    template <class Range, class Action>
    static void ForEach(Range&& array, Action&& action) {
        if constexpr (std::is_constructible_v<bool, const std::remove_cvref_t<Action>&>) {
            if (!static_cast<bool>(action)) return;
        }
        for (auto& element : array) action(element);
    }

    /// The first element for which `action` returns true, as a pointer into
    /// the range; null when none does or the range is empty.
    template <class Range, class Predicate>
    static auto Find(Range&& array, Predicate&& action) -> decltype(&*std::begin(array)) {
        for (auto& element : array)
            if (action(element)) return &element;
        return nullptr;
    }
};

}  // namespace zarvik
