#pragma once
// A result panel of the HUD: hidden when the level starts, shown by Open.
// The clear and fail panels are this, under their own names. Opening plays
// in on unscaled time (slow motion may still be on): the band grows open
// from its middle line while the panel fades in, then the title drops onto
// it from larger with a small overshoot. Each part, its length and its easing
// are scene data; a part left empty is simply not animated.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/EaseType.h"

namespace zarvik {

class UiPanel : public zk::Component {
    ZK_COMPONENT(UiPanel, zk::Component)
public:
    zk::Ref<zk::GameObject> root;
    zk::Ref<zk::RectTransform> band;
    zk::Ref<zk::RectTransform> title;
    float bandSeconds = 0.25f;  ///< unscaled
    EaseType bandEase = EaseType::OutCubic;
    float titleDelay = 0.1f;  ///< unscaled seconds after the band starts
    float titleSeconds = 0.4f;
    EaseType titleEase = EaseType::OutBack;
    float titleFromScale = 1.8f;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("root", root);
        v("band", band);
        v("title", title);
        v("bandSeconds", bandSeconds);
        v("bandEase", bandEase);
        v("titleDelay", titleDelay);
        v("titleSeconds", titleSeconds);
        v("titleEase", titleEase);
        v("titleFromScale", titleFromScale);
    }

    /// Hides the panel at level start.
    void StartLevel();
    /// Shows the panel at the first pose of its opening.
    void Open();
    bool isOpen() const;
    /// Unscaled seconds since Open; the opening is over once this reaches
    /// openSeconds().
    float openTime() const { return time_; }
    float openSeconds() const;
    bool opening() const { return isOpen() && time_ < openSeconds(); }

    void Update() override;

private:
    void Pose();

    float time_ = 0;
    bool justOpened_ = false;
};

}  // namespace zarvik
