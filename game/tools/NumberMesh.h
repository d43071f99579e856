#pragma once
// A number shown with digit models: the children 0 to 9 of `prefabRoot` are
// the digits' models; a copy of each digit of the number goes under
// `numberRoot`, `digitWidth` apart. A negative number gets a leading minus
// made from the model of `minusModel` when one is set, and is otherwise
// shown by its digits alone.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace zarvik {

class NumberMesh : public zk::Component {
    ZK_COMPONENT(NumberMesh, zk::Component)
public:
    float digitWidth = 0.5f;  // m
    zk::Ref<zk::Transform> prefabRoot;
    zk::Ref<zk::Transform> numberRoot;
    zk::Ref<zk::Transform> minusModel;  // optional
    int32_t number = 0;                 // shown at start unless SetNumber came first

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("digitWidth", digitWidth);
        v("prefabRoot", prefabRoot);
        v("numberRoot", numberRoot);
        v("minusModel", minusModel);
        v("number", number);
    }

    void Start() override;
    void SetNumber(int32_t value);
    /// The preview action: SetNumber(100).
    void Set() { SetNumber(100); }
    int32_t shown() const { return shown_; }

private:
    int32_t shown_ = 0;
    bool set_ = false;
};

}  // namespace zarvik
