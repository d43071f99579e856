#pragma once
// A two-layer gauge: a green bar that moves to a new value at once (eased
// over `duration`) and a red bar behind it that follows after `interval`, so
// a loss shows as a red stretch that drains away. Values are in the caller's
// units; each bar is its value's share of `maxValue` times `width` wide.
// The animation is stepped once per frame on scaled time.
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/app/ManualCoroutine.h"

namespace zarvik {

class UiHp : public zk::Component {
    ZK_COMPONENT(UiHp, zk::Component)
public:
    zk::Ref<zk::ui::Image> bg, redImage, greenImage;
    float width = 0;  ///< the full bar, canvas units
    float maxValue = 0, redValue = 0, greenValue = 0, value = 0;
    float duration = 0.4f;  ///< seconds per bar
    float interval = 0.2f;  ///< seconds between the green and the red bar

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("bg", bg);
        v("redImage", redImage);
        v("greenImage", greenImage);
        v("width", width);
        v("maxValue", maxValue);
        v("redValue", redValue);
        v("greenValue", greenValue);
        v("value", value);
        v("duration", duration);
        v("interval", interval);
    }

    /// `to` clamped to 0..max becomes `value`. With `forceSet` both bars and
    /// the maximum take it at once; otherwise the bars animate toward it (a
    /// running animation stops where it stands) and the maximum stays.
    void SetValue(float to, float max, bool forceSet);
    /// Clamps both bars to 0..maxValue and redraws them.
    void SetValue();
    /// A bar's width for a value; 0 for an empty or negative maximum.
    static float BarWidth(float value, float maxValue, float width);

    bool animating() const { return coroutine_.has_value(); }

    void Update() override;

private:
    Routine CoAnimate(float target);

    std::optional<ManualCoroutine> coroutine_;
};

}  // namespace zarvik
