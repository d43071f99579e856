#pragma once
#include <cstdint>

namespace zk {

/// Up to four bones influencing one vertex. Indices point into the skinned
/// renderer's bone list; weights normally sum to 1 (a vertex whose weights
/// are all zero collapses to the origin, which the older per-piece body
/// hiding relies on).
struct BoneWeight {
    int32_t boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;

    int32_t& index(int i) {
        return i == 0 ? boneIndex0 : i == 1 ? boneIndex1 : i == 2 ? boneIndex2 : boneIndex3;
    }
    int32_t index(int i) const {
        return i == 0 ? boneIndex0 : i == 1 ? boneIndex1 : i == 2 ? boneIndex2 : boneIndex3;
    }
    float& weight(int i) {
        return i == 0 ? weight0 : i == 1 ? weight1 : i == 2 ? weight2 : weight3;
    }
    float weight(int i) const {
        return i == 0 ? weight0 : i == 1 ? weight1 : i == 2 ? weight2 : weight3;
    }
    bool operator==(const BoneWeight&) const = default;
};

}  // namespace zk
