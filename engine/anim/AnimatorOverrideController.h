#pragma once
// A controller with some of its clips swapped: every state whose clip (slot)
// name is listed plays the replacement instead. Data, or made at run time:
//   {"controller": "Animations/Humanoid/Controller",
//    "clips": [{"original": "Default", "replacement": "Animations/Humanoid/Walk"}]}
#include <string>
#include <vector>

namespace zk {

struct ClipOverride {
    std::string original;
    std::string replacement;

    template <class V>
    void Fields(V& v) {
        v("original", original);
        v("replacement", replacement);
    }
};

struct AnimatorOverrideController {
    std::string controller;  // asset name of the controller it overrides
    std::vector<ClipOverride> clips;

    template <class V>
    void Fields(V& v) {
        v("controller", controller);
        v("clips", clips);
    }

    /// The clip asset behind a slot: its replacement, or the slot itself.
    const std::string& Resolve(const std::string& slot) const;
    /// Replaces (or adds) the clip behind a slot.
    void Set(const std::string& slot, const std::string& replacement);
};

}  // namespace zk
