#pragma once

namespace zk {

/// One joint limit. Limits are hard; bounciness and contactDistance are kept
/// for authoring.
struct SoftJointLimit {
    float limit = 0;  // degrees for angular limits, metres for the linear one
    float bounciness = 0;
    float contactDistance = 0;

    template <class V>
    void Fields(V& v) {
        v("limit", limit);
        v("bounciness", bounciness);
        v("contactDistance", contactDistance);
    }
};

}  // namespace zk
