#pragma once
// The level number label ("Lv 1" on the second level of the table).
#include <string>

#include "engine/core/Component.h"

namespace zk {
class Text;
}

namespace zarvik {

class UiLevelText : public zk::Component {
    ZK_COMPONENT(UiLevelText, zk::Component)
public:
    zk::Ref<zk::Text> text;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("text", text);
    }

    static std::string Label(int levelIndex) { return "Lv " + std::to_string(levelIndex); }
    /// Hidden at level index 0, else shown with the label.
    void StartLevel();
    void SetShown(bool shown);
    void SetLevel(int levelIndex);
};

}  // namespace zarvik
