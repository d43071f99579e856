#pragma once
// A brush that paints where the finger points: while the pointer is held it
// moves to the pointer's camera ray, turns along it, and projects its image
// through its own camera (a narrow one, kept disabled so it never draws a
// view) onto a MeshPaint, once per frame.
#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zk {
class Camera;
class Texture2D;
}  // namespace zk

namespace zarvik {

class MeshPaint;

class MeshPaintBrush : public zk::Component {
    ZK_COMPONENT(MeshPaintBrush, zk::Component)
public:
    zk::Ref<MeshPaint> meshPaint;
    zk::Asset<zk::Texture2D> texture;  // the brush image; its alpha is how much it covers
    zk::Ref<zk::Camera> camera;        // the projector
    bool paint = false;                // lowered after each stroke

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("meshPaint", meshPaint);
        v("texture", texture);
        v("camera", camera);
        v("paint", paint);
    }

    void Update() override;
    /// One stroke from where the brush is now, along its forward axis.
    void PaintNow();
};

}  // namespace zarvik
