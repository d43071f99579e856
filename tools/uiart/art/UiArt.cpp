#include "tools/uiart/art/UiArt.h"

#include <algorithm>
#include <cmath>

namespace uiart {

namespace {

using zk::Vector2;

float Capsule(Vector2 p, Vector2 a, Vector2 b, float r) {
    const Vector2 pa = p - a, ba = b - a;
    const float h = std::clamp(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba), 0.0f, 1.0f);
    return (pa - ba * h).magnitude() - r;
}

float RoundBox(Vector2 p, Vector2 center, Vector2 half, float r) {
    const Vector2 q{std::fabs(p.x - center.x) - half.x + r, std::fabs(p.y - center.y) - half.y + r};
    const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.magnitude() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Signed distance to the hand (negative inside), in picture units (0..1,
// y up): a raised index finger over a fist, the thumb along its side, a cuff.
float Hand(Vector2 p, float& shade) {
    const float finger = Capsule(p, {0.42f, 0.50f}, {0.42f, 0.895f}, 0.068f);
    const float palm = RoundBox(p, {0.53f, 0.37f}, {0.185f, 0.165f}, 0.085f);
    float knuckles = 1e9f;
    const Vector2 knuckle[3] = {{0.545f, 0.49f}, {0.64f, 0.475f}, {0.715f, 0.44f}};
    for (const Vector2& k : knuckle) knuckles = std::min(knuckles, (p - k).magnitude() - 0.062f);
    const float thumb = Capsule(p, {0.40f, 0.30f}, {0.305f, 0.44f}, 0.058f);
    const float cuff = RoundBox(p, {0.56f, 0.13f}, {0.15f, 0.075f}, 0.03f);
    const float hand = std::min({finger, palm, knuckles, thumb});
    // The cuff is a darker band under the hand.
    shade = cuff < hand ? 0.55f : 1.0f;
    return std::min(hand, cuff);
}

// Signed distance to the edge arrow: a broad head pointing down (-y, the
// direction UiScreenEdgeIndicator lays along its target) on a short stem.
float Arrow(Vector2 p) {
    // The head: a triangle with its tip at (0.5, 0.08), edges by their normals.
    const Vector2 q{std::fabs(p.x - 0.5f), p.y};
    const float slant = (q.x * 0.82f - (q.y - 0.08f) * 0.57f);  // the two sides
    const float top = q.y - 0.58f;                              // the flat back
    const float head = std::max(slant, top);
    const float stem = RoundBox(p, {0.5f, 0.72f}, {0.11f, 0.17f}, 0.05f);
    return std::min(head, stem);
}

float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

zk::ImageData DrawHand(int size) {
    zk::ImageData img{size, size, std::vector<zk::Color32>(static_cast<size_t>(size) * size)};
    const float px = 1.0f / static_cast<float>(size);
    const float outline = 0.03f;  // dark rim, picture units
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vector2 p{(static_cast<float>(x) + 0.5f) * px,
                            (static_cast<float>(y) + 0.5f) * px};
            float shade = 1;
            const float d = Hand(p, shade);
            // Coverage of the whole shape (rim included), and of the white fill.
            const float cover = 1 - Smooth(-px, px, d - outline);
            const float fill = 1 - Smooth(-px, px, d);
            // A soft light from the upper left on the fill.
            const float light =
                0.9f + 0.1f * std::clamp(1.2f - p.x + 0.6f * (p.y - 0.5f), 0.0f, 1.0f);
            const float v = fill * shade * light;
            const zk::Color32 rim{24, 28, 44, 255};
            const auto mix = [&](uint8_t dark) {
                return static_cast<uint8_t>(std::lround(dark + (255 - dark) * v));
            };
            img.pixels[static_cast<size_t>(y) * size + x] = zk::Color32(
                mix(rim.r), mix(rim.g), mix(rim.b), static_cast<uint8_t>(std::lround(255 * cover)));
        }
    }
    return img;
}

zk::ImageData DrawArrow(int size) {
    zk::ImageData img{size, size, std::vector<zk::Color32>(static_cast<size_t>(size) * size)};
    const float px = 1.0f / static_cast<float>(size);
    const float outline = 0.035f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vector2 p{(static_cast<float>(x) + 0.5f) * px,
                            (static_cast<float>(y) + 0.5f) * px};
            const float d = Arrow(p) + outline;  // the rim sits inside the picture
            const float cover = 1 - Smooth(-px, px, d - outline);
            const float fill = 1 - Smooth(-px, px, d);
            // White over a dark rim; the tint of the Image colours the white.
            const auto mix = [&](uint8_t dark) {
                return static_cast<uint8_t>(std::lround(dark + (255 - dark) * fill));
            };
            img.pixels[static_cast<size_t>(y) * size + x] = zk::Color32(
                mix(20), mix(24), mix(38), static_cast<uint8_t>(std::lround(255 * cover)));
        }
    }
    return img;
}

std::vector<std::pair<std::string, zk::ImageData>> BuildUiArt() {
    return {{"Prefabs/ZarvikUi_Hand", DrawHand(256)}, {"Prefabs/ZarvikUi_Arrow", DrawArrow(128)}};
}

}  // namespace uiart
