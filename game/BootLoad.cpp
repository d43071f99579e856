/*
 * Loads the boot scene through a future: Start launches Run, and Take waits for its result.
 * Failures travel as text in the result, with no roots beside them.
 */
#include "game/BootLoad.h"

#include "engine/core/Assets.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/StartupTrace.h"
#include "game/app/LevelTable.h"

namespace zarvik {

void BootLoad::Start(Request request) {
    if (started()) return;
#ifdef __EMSCRIPTEN__
    // The browser build has no threads (see cmake/ZkWeb.cmake).
    constexpr auto kPolicy = std::launch::deferred;
#else
    // An async future also waits when destroyed, so leaving early without Take still lets the load
    // finish first.
    constexpr auto kPolicy = std::launch::async;
#endif
    // The task owns its request, so the caller's copy may go.
    result_ = std::async(kPolicy, [request = std::move(request)] { return Run(request); });
}

BootLoad::Result BootLoad::Take() {
    // get() empties the future, so this flag is what keeps started() true and stops a second load.
    taken_ = true;
    return result_.valid() ? result_.get() : Result{{}, "the boot load was never started"};
}

BootLoad::Result BootLoad::Run(const Request& request) {
    Result out;
    zk::Audio::Open(request.audio);
    zk::StartupTrace::Note("audio (loader)");
    auto text = zk::Assets::ReadText(request.scene + ".json");
    if (!text) {
        out.error = "cannot read the boot scene '" + request.scene + "'";
        return out;
    }
    out.roots = zk::SceneSerializer::BuildSceneText(*text, request.scene);
    if (out.roots.empty()) {
        out.error = "the boot scene '" + request.scene + "' could not be built";
        return out;
    }
    if (!request.levelTable.empty()) {
        auto table = zk::Assets::Load<zk::Prefab>(request.levelTable);
        LevelTable* source =
            table && table->root ? table->root->GetComponentInChildren<LevelTable>(true) : nullptr;
        if (!source) {
            // Drops the scene already built, so an error never comes with roots.
            out.roots.clear();
            out.error = "no level table asset '" + request.levelTable + "'";
            return out;
        }
        // Only the level names are copied, into the first table found under each root.
        for (auto& r : out.roots)
            if (auto* t = r->GetComponentInChildren<LevelTable>(true))
                t->levelNames = source->levelNames;
    }
    zk::StartupTrace::Note("boot scene (loader)");
    return out;
}

}  // namespace zarvik
