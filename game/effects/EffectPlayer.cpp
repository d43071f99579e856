/*
 * Runs playback as a coroutine that Play creates and Update resumes. Playback collects the tracks
 * if needed, sets the clock to -delay, initialises the tracks and steps them through Advance until
 * none reports running. Stop also tells the tracks to stop, which a run that ends by itself does
 * not do. The list finds or adds a player on its object's children and forwards calls by object
 * name.
 */
#include "game/effects/EffectPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/effects/EffectBase.h"
#include "game/effects/EffectPlayerList.h"

namespace zarvik {

ZK_COMPONENT_IMPL(EffectPlayer)
ZK_COMPONENT_IMPL(EffectPlayerList)

namespace {
void Collect(zk::GameObject& go, std::vector<zk::Ref<EffectBase>>& out, bool root) {
    // An inactive child drops out with its whole subtree; the root is searched whatever its own
    // flag.
    if (!root && !go.activeSelf()) return;
    for (auto& c : go.components())
        if (auto* track = dynamic_cast<EffectBase*>(c.get())) out.push_back(track);
    for (auto& child : go.children()) Collect(*child, out, false);
}
}  // namespace

void EffectPlayer::Init() {
    init_ = true;
    effects.clear();
    Collect(gameObject(), effects, true);
}

void EffectPlayer::OnEnable() {
    if (playOnEnable) Play();
    if (!init_) Init();
}

void EffectPlayer::Play() {
    // The routine's first step (up to its first wait) runs here.
    coPlay_ = std::make_unique<ManualCoroutine>(Playback());
    if (coPlay_->finished()) coPlay_.reset();
}

void EffectPlayer::Stop() {
    for (auto& e : effects)
        if (e) e->Stop();
    coPlay_.reset();
}

void EffectPlayer::Update() {
    if (!coPlay_) return;
    if (!coPlay_->MoveNext()) coPlay_.reset();
}

bool EffectPlayer::Advance() {
    float d = (useUnscaleTime ? zk::Time::unscaledDeltaTime() : zk::Time::deltaTime()) * speed;
    time += d;
    // Collected rather than returned at once, so a running track does not keep later ones from
    // being stepped.
    bool running = false;
    // Enabled and on an active object: a track beside a player that starts on
    // enable counts, though its own enable call has not come yet.
    for (auto& e : effects)
        if (e && e->enabled() && e->gameObject().activeInHierarchy() && e->ManualUpdate(d))
            running = true;
    return running;
}

Routine EffectPlayer::Playback() {
    for (;;) {
        if (!init_) Init();
        time = -delay;
        for (auto& e : effects)
            if (e) e->Init(time);
        while (Advance()) co_yield Wait{};
        if (!loop) co_return;
        // Without this wait, a loop whose tracks all finish in their first step would never leave
        // the coroutine.
        co_yield Wait{};
    }
}

void EffectPlayerList::OnEnable() {
    players.clear();
    for (auto& child : gameObject().children()) {
        auto* p = child->GetComponent<EffectPlayer>();
        if (!p) p = child->AddComponent<EffectPlayer>();
        players.push_back(p);
    }
}

void EffectPlayerList::Play(std::string_view name) {
    for (auto& p : players)
        if (p && p->gameObject().name() == name) p->Play();
}

void EffectPlayerList::Stop(std::string_view name) {
    for (auto& p : players)
        if (p && p->gameObject().name() == name) p->Stop();
}

}  // namespace zarvik
