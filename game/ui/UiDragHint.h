#pragma once
// The first level's hint: a hand that presses and drags across the screen,
// with the stick's ring under its fingertip, until the player drags for the
// first time; then it fades out and stays away for the rest of the level.
// It shows only on the level at index 0 (the record keeps no flag for it, so
// a retried first level shows it again until the first drag). Animated on
// unscaled time.
//
// A level whose player moves by tapping (no stick) gets the tapping form on
// every such level instead: the hand presses high on the screen, where the
// sky is, and lifts, under `tapText`, until the first press.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UiVirtualStick.h"

namespace zk {
class Text;
}

namespace zarvik {

class UiDragHint : public zk::Component {
    ZK_COMPONENT(UiDragHint, zk::Component)
public:
    zk::Ref<zk::GameObject> root;
    zk::Ref<zk::RectTransform> hand;  ///< pivoted at its fingertip
    zk::Ref<zk::RectTransform> ring;  ///< the stick's ring where the finger went down
    zk::Ref<UiVirtualStick> stick;    ///< whose drag ends the hint
    zk::Ref<zk::Text> label;
    std::string dragText = "Drag to move";
    std::string tapText = "Tap to swing";
    zk::Vector3 tapAt{110, 900, 0};     ///< canvas units from the stage's centre
    float loopSeconds = 2.0f;           ///< one press, drag and lift
    zk::Vector3 dragFrom{-20, -70, 0};  ///< canvas units from the stage's centre
    zk::Vector3 dragTo{90, 190, 0};
    float dragThreshold = 0.25f;  ///< stick deflection (0..1) that counts as a drag
    float fadeSeconds = 0.3f;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("root", root);
        v("hand", hand);
        v("ring", ring);
        v("stick", stick);
        v("label", label);
        v("dragText", dragText);
        v("tapText", tapText);
        v("tapAt", tapAt);
        v("loopSeconds", loopSeconds);
        v("dragFrom", dragFrom);
        v("dragTo", dragTo);
        v("dragThreshold", dragThreshold);
        v("fadeSeconds", fadeSeconds);
    }

    /// The hint belongs to the level at this index.
    static bool ShowsOnLevel(int levelIndex) { return levelIndex == 0; }

    /// Shows the hint when the user's level index asks for it (the tapping
    /// form: always), else hides it.
    void StartLevel(bool taps = false);
    /// The hint is on screen (fading out included).
    bool shown() const;
    /// The player has dragged (tapped, in the tapping form) since the level started.
    bool dragged() const { return dragged_; }
    bool taps() const { return taps_; }

    void Update() override;

private:
    void Pose(float loopTime, float alpha);

    float time_ = 0, fade_ = 0;
    bool dragged_ = false;
    bool taps_ = false;
};

}  // namespace zarvik
