#include "tools/humanprefab/BloodBuilders.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/FieldTable.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "game/effects/BloodSplatter.h"

namespace humanprefab {

using zk::Color;
using zk::Color32;
using zk::GameObject;
using zk::ParticleSystem;

namespace {

// Fresh arterial red to a darker venous one.
const Color kBright{0.86f, 0.03f, 0.05f, 1};
const Color kDark{0.55f, 0.0f, 0.03f, 1};

struct EffectSpec {
    const char* name;
    float duration;
    zk::MinMaxFloat lifetime, speed, size;
    float gravity, drag;
    zk::ParticleSystemShapeType shape;
    float angle, radius;
    float rate;           // drops per second
    int burstCount;       // drops in each burst
    int burstCycles;      // 0: no bursts
    float burstInterval;  // seconds between bursts
    float markChance;
};

// The wound's fountain pulses like a heartbeat; the strike's burst and the
// neck's spray are one throw each.
// clang-format off
const EffectSpec kEffects[] = {
    // name                  cycle lifetime     speed m/s     size m           grav drag shape
    //   cone  radius rate burst cycles interval markChance
    {"BloodExplosionSpiky",   0.3f, {0.9f, 1.6f}, {1.5f, 4.5f}, {0.025f, 0.06f}, 1.0f, 0.5f,
     zk::ParticleSystemShapeType::Sphere, 25, 0.05f, 0, 70, 1, 0.01f, 0.55f},
    {"BloodSplatDirectional", 0.3f, {0.9f, 1.6f}, {1.6f, 4.5f}, {0.025f, 0.06f}, 1.0f, 0.4f,
     zk::ParticleSystemShapeType::Cone, 20, 0.05f, 0, 50, 1, 0.01f, 0.55f},
    {"Blood",                 1.5f, {0.8f, 1.4f}, {1.4f, 3.2f}, {0.02f, 0.045f}, 1.0f, 0.3f,
     zk::ParticleSystemShapeType::Cone, 12, 0.02f, 25, 16, 6, 0.25f, 0.4f},
};
// clang-format on

GameObject* BuildEffect(zk::World& world, const EffectSpec& e) {
    GameObject* go = world.CreateGameObject(e.name);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.duration = e.duration;
    ps->main.loop = false;
    ps->main.startLifetime = e.lifetime;
    ps->main.startSpeed = e.speed;
    ps->main.startSize = e.size;
    ps->main.startColor = kBright;
    ps->main.startColor2 = kDark;
    ps->main.randomColor = true;
    ps->main.gravityModifier = e.gravity;
    ps->main.drag = e.drag;
    ps->main.simulationSpace = zk::ParticleSystemSimulationSpace::World;
    ps->main.maxParticles = 400;
    ps->main.stopAction = zk::ParticleSystemStopAction::Disable;  // back to the pool
    ps->emission.rateOverTime = e.rate;
    if (e.burstCycles > 0) {
        zk::ParticleBurst burst;
        burst.minCount = burst.maxCount = e.burstCount;
        burst.cycleCount = e.burstCycles;
        burst.repeatInterval = e.burstInterval;
        ps->emission.bursts.push_back(burst);
    }
    ps->shape.shapeType = e.shape;
    ps->shape.angle = e.angle;
    ps->shape.radius = e.radius;
    // Drops thin a little as they fly; they end on the floor, not in the air.
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.start = 1;
    ps->sizeOverLifetime.end = 0.6f;
    // The splatter finds the floor and switches collision on there.

    // The system brings its renderer along when it wakes.
    auto* r = go->GetComponent<zk::ParticleSystemRenderer>();
    if (!r) r = go->AddComponent<zk::ParticleSystemRenderer>();
    zk::LoadContext ctx;
    r->type().fields.Load(static_cast<zk::Component*>(r), {{"materials", {"Materials/Blood"}}},
                          ctx);
    r->renderMode = zk::ParticleSystemRenderMode::Stretch;
    r->lengthScale = 2;  // the texture is twice as long as wide: a round drop at rest
    r->velocityScale = 0.015f;

    auto* splatter = go->AddComponent<zarvik::BloodSplatter>();
    splatter->markChance = e.markChance;
    return go;
}

float Smooth(float edge0, float edge1, float x) {
    const float t = zk::Mathf::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Deterministic numbers for the splat shapes.
struct Lcg {
    uint32_t s;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

// A drop seen from the side, head up (+v is the direction of flight): a disc
// with a tail that thins to a point, a little lighter near the head's top.
zk::ImageData Drop() {
    const int w = 32, h = 64;
    zk::ImageData img{w, h, std::vector<Color32>(static_cast<size_t>(w * h))};
    // In widths: the head's centre and radius, and the tail's tip.
    const float headY = 1.48f, headR = 0.46f, tipY = 0.12f;
    const float edge = 1.5f / w;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / w - 0.5f;
            const float vy = (static_cast<float>(y) + 0.5f) / w;
            float d = std::sqrt(u * u + (vy - headY) * (vy - headY)) - headR;
            if (vy < headY) {
                const float t = zk::Mathf::Clamp01((vy - tipY) / (headY - tipY));
                d = std::min(d, std::fabs(u) - headR * std::sqrt(t) * (vy > tipY ? 1.0f : 0.0f));
            }
            const float a = 1 - Smooth(-edge, edge, d);
            // Lighter toward the head's upper left, as if wet.
            const float gx = u + 0.15f, gy = vy - (headY + 0.15f);
            const float light =
                0.8f + 0.2f * (1 - Smooth(0.0f, 0.35f, std::sqrt(gx * gx + gy * gy)));
            const auto c = static_cast<uint8_t>(std::lround(255 * zk::Mathf::Clamp01(light)));
            img.pixels[static_cast<size_t>(y * w + x)] =
                Color32(c, c, c, static_cast<uint8_t>(std::lround(255 * a)));
        }
    }
    return img;
}

// Four splats in a 2 x 2 atlas: a wobbly pool with a few satellite drops.
zk::ImageData Splats() {
    const int cell = 128, n = 2 * cell;
    zk::ImageData img{n, n, std::vector<Color32>(static_cast<size_t>(n * n))};
    for (int k = 0; k < 4; ++k) {
        Lcg rng{0x51A7u + static_cast<uint32_t>(k) * 7919u};
        float amp[4], phase[4];
        for (int i = 0; i < 4; ++i) {
            amp[i] = (0.05f + 0.07f * rng.Next()) / static_cast<float>(i + 1);
            phase[i] = rng.Next() * 2 * zk::Mathf::PI;
        }
        struct Satellite {
            float x, y, r;
        };
        std::vector<Satellite> sats;
        const int count = 3 + static_cast<int>(rng.Next() * 4);
        for (int i = 0; i < count; ++i) {
            const float a = rng.Next() * 2 * zk::Mathf::PI;
            const float dist = 0.30f + 0.14f * rng.Next();
            sats.push_back({std::cos(a) * dist, std::sin(a) * dist, 0.025f + 0.03f * rng.Next()});
        }
        const int ox = (k % 2) * cell, oy = (k / 2) * cell;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                const float px = (static_cast<float>(x) + 0.5f) / cell - 0.5f;
                const float py = (static_cast<float>(y) + 0.5f) / cell - 0.5f;
                const float r = std::sqrt(px * px + py * py);
                const float theta = std::atan2(py, px);
                float edgeR = 0.27f;
                for (int i = 0; i < 4; ++i)
                    edgeR *= 1 + amp[i] * std::sin(static_cast<float>(i + 2) * theta + phase[i]);
                float d = r - edgeR;
                for (const Satellite& s : sats) {
                    const float ds =
                        std::sqrt((px - s.x) * (px - s.x) + (py - s.y) * (py - s.y)) - s.r;
                    d = std::min(d, ds);
                }
                const float edge = 1.2f / cell;
                float a = 1 - Smooth(-edge, edge, d);
                // A little thinner toward the rim of the pool, as a drying edge.
                a *= 0.85f + 0.15f * Smooth(0.0f, 0.5f, r / std::max(edgeR, 1e-3f));
                img.pixels[static_cast<size_t>((oy + y) * n + ox + x)] =
                    Color32(255, 255, 255, static_cast<uint8_t>(std::lround(255 * a)));
            }
        }
    }
    return img;
}

}  // namespace

std::vector<GameObject*> BuildBloodEffects(zk::World& world) {
    std::vector<GameObject*> out;
    for (const EffectSpec& e : kEffects) out.push_back(BuildEffect(world, e));
    return out;
}

std::vector<std::pair<std::string, zk::ImageData>> BuildBloodTextures() {
    return {{"Prefabs/BloodDrop", Drop()}, {"Prefabs/BloodSplat", Splats()}};
}

}  // namespace humanprefab
