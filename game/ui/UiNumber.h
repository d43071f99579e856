#pragma once
// A number in a text, set at once or counted toward over `duration` seconds
// of scaled time. The text is `format` with "{0}" replaced by the number.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/app/ManualCoroutine.h"

namespace zarvik {

class UiNumber : public zk::Component {
    ZK_COMPONENT(UiNumber, zk::Component)
public:
    zk::Ref<zk::GameObject> root;
    zk::Ref<zk::Text> text;
    std::string format = "{0}";
    float duration = 0.4f;
    std::int32_t value = 0;  // not stored: what the text shows now

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("root", root);
        v("text", text);
        v("format", format);
        v("duration", duration);
    }

    void Set(std::int32_t to, bool tween);
    /// `format` with every "{0}" replaced by `number`.
    static std::string Format(const std::string& format, std::int32_t number);

    void Update() override;

private:
    Routine CoCount(std::int32_t target);
    void Show(std::int32_t number);

    std::optional<ManualCoroutine> coUpdate_;
};

}  // namespace zarvik
