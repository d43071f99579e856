/*
 * Rebuilds a row of model copies whenever the number changes: the old children of the number root
 * are destroyed, then the text of the number is walked from left to right.
 */
#include "game/tools/NumberMesh.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace zarvik {

ZK_COMPONENT_IMPL(NumberMesh)

void NumberMesh::Start() {
    if (!set_) SetNumber(number);  // unless code showed a number first
}

void NumberMesh::SetNumber(int32_t value) {
    zk::World* w = world();
    // Returning before set_ is raised lets Start() still show the serialized number.
    if (!w || !numberRoot || !prefabRoot) return;
    shown_ = value;
    set_ = true;
    for (int i = 0; i < numberRoot->childCount(); ++i)
        w->Destroy(&numberRoot->GetChild(i)->gameObject());
    // The digits of |value| (as 64 bits, so the smallest int has one too).
    const int64_t magnitude = value < 0 ? -int64_t{value} : int64_t{value};
    std::string text = std::to_string(magnitude);
    int column = 0;
    auto place = [&](const zk::Transform& model) {
        zk::GameObject* copy = w->Instantiate(model.gameObject(), numberRoot.get());
        if (!copy) return;
        copy->SetActive(true);
        // The column advances only after a successful copy, so a missing model leaves no gap. With
        // width 0.5, -42 puts the minus at 0, the 4 at 0.5 and the 2 at 1.
        copy->transform().SetLocalPosition({digitWidth * static_cast<float>(column++), 0, 0});
    };
    if (value < 0 && minusModel) place(*minusModel);
    for (char c : text) {
        const int digit = c - '0';
        if (digit < prefabRoot->childCount()) place(*prefabRoot->GetChild(digit));
    }
}

}  // namespace zarvik
