/*
 * Builds a floor of blocks and sends coloured ripples through it. StartLevel creates the blocks,
 * collects the fighters and enters the "Generate" state; Update starts a ripple on each entry to
 * that state and re-enters it after a random wait. GenerateRipple hands every block a delay,
 * FixedUpdate moves the blocks and LateUpdate paints them, all against waveTime_.
 */
#include "game/levels/Level_Wave.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/human/ZarvikHuman.h"
#include "game/levels/WaveBlock.h"

namespace zarvik {

ZK_COMPONENT_IMPL(Level_Wave)

using zk::Vector3;

namespace {

// Hue, saturation and value in [0, 1] to RGB.
zk::Color Hsv(float h, float s, float v) {
    // Hue wraps, so 1 gives the same red as 0. For h = 0.4 with s and v at 1, h6 is 2.4, sector 2
    // and f 0.4, giving (0, 1, 0.4).
    const float h6 = (h - std::floor(h)) * 6;
    // The remainder covers a tiny negative hue, whose wrapped value can round up to 1 and make h6
    // exactly 6.
    const int sector = static_cast<int>(h6) % 6;
    const float f = h6 - std::floor(h6);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, t, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {t, p, v, 1};
        default:
            return {v, p, q, 1};
    }
}

bool Falling(const ZarvikHuman* h) {
    return h && !h->killed && h->HipsPosition().y < Level_Wave::kFallHeight;
}

}  // namespace

void Level_Wave::StartLevel() {
    level = Registries::level;
    blocks.clear();
    if (prefab && blockRoot) {
        zk::World* w = world();
        const zk::GameObject& original = prefab->gameObject();
        // Centres run from -15 to 15 m on both axes, and a block edge of 1.425 m leaves a gap of
        // 0.075 m between neighbours.
        for (int i = -kHalfGrid; i <= kHalfGrid; ++i)
            for (int j = -kHalfGrid; j <= kHalfGrid; ++j) {
                zk::GameObject* copy = w->Instantiate(original, blockRoot.get());
                copy->SetLayer(kBlockLayer);
                copy->transform().SetPosition(Vector3(kSpacing * float(i), 0, kSpacing * float(j)));
                copy->transform().SetLocalRotation(zk::Quaternion::identity());
                copy->transform().SetLocalScale(Vector3(kBlockScale, kBlockScale, kBlockScale));
                // Needed before the search below, which is told to leave out inactive objects.
                copy->SetActive(true);
            }
        for (WaveBlock* b : blockRoot->gameObject().GetComponentsInChildren<WaveBlock>(false))
            blocks.emplace_back(b);
    }
    playerHuman = nullptr;
    enemyHumans.clear();
    if (ZarvikLevel* lv = level.get()) {
        // Units that aren't a ZarvikHuman are left out here, and so get neither the push nor the
        // fall check.
        if (lv->player && lv->player->unit)
            playerHuman = dynamic_cast<ZarvikHuman*>(lv->player->unit.get());
        for (const auto& e : lv->enemies)
            if (e && e->unit)
                if (auto* h = dynamic_cast<ZarvikHuman*>(e->unit.get()))
                    enemyHumans.emplace_back(h);
    }
    for (auto& b : blocks) {
        // Runs after every block has been placed and scaled.
        b->Init();
        if (b->renderer && sharedMaterial.ptr) b->renderer->SetSharedMaterial(sharedMaterial.ptr);
    }
    waveTime_ = 0;
    ripples_ = 0;
    state.SetState("Generate");
}

void Level_Wave::GenerateRipple(float posX, float posZ) {
    const float h = zk::Random::Range(0.f, 1.f);
    const float s = zk::Random::Range(0.7f, 1.f);
    const float v = zk::Random::Range(0.8f, 1.f);
    const zk::Color color = Hsv(h, s, v);
    for (auto& b : blocks) {
        if (!b) continue;
        const Vector3 p = b->startPos;
        // Distance on the floor plane, turned into a delay: a block 10 m away starts 1 s later.
        // The longest path, from (-10, -10) to (15, 15), is about 35.4 m or 3.5 s, so a ripple
        // reaches the last block before the next one starts.
        const float d = std::hypot(p.x - posX, p.z - posZ);
        b->GenerateRipple(color, d / kRippleSpeed, waveTime_);
    }
    ++ripples_;
}

void Level_Wave::Update() {
    if (state.IsEqual("Generate")) {
        // Holds once per entry, so one ripple starts and one new wait is drawn. The cycle relies
        // on SetState marking a change and restarting time() even when the name stays the same.
        if (state.ConsumeChanged()) {
            GenerateRipple(zk::Random::Range(-10.f, 10.f), kOriginZ);
            state.floatValue = zk::Random::Range(4.5f, 5.f);
        }
        if (state.time() > state.floatValue) state.SetState("Generate");
    }
    state.AddTime(zk::Time::deltaTime());

    if (Falling(playerHuman.get())) playerHuman->SetKilled();
    for (auto& h : enemyHumans)
        if (h && h->gameObject().activeInHierarchy() && Falling(h.get())) h->SetKilled();
}

void Level_Wave::FixedUpdate() {
    // The clock moves first, so blocks step to the time this physics step ends on.
    waveTime_ += static_cast<double>(zk::Time::fixedDeltaTime());
    for (auto& b : blocks)
        if (b) b->Step(waveTime_);

    ZarvikLevel* lv = level.get();
    if (playerHuman && lv && lv->player && lv->player->unit && lv->player->unit->moving &&
        playerHuman->hipsBody)
        playerHuman->hipsBody->AddForce(playerHuman->HipsForward() * kPlayerPush);
    for (auto& h : enemyHumans)
        if (h && h->gameObject().activeInHierarchy() && h->hipsBody)
            h->hipsBody->AddForce(h->HipsForward() * kEnemyPush);
}

void Level_Wave::LateUpdate() {
    for (auto& b : blocks)
        if (b) b->Paint(waveTime_);
}

}  // namespace zarvik
