/*
 * Makes the animation types known to the engine: Animator goes into the component registry, and
 * three asset types share one templated JSON loader that reads the text, parses it and fills a new
 * object through the type's field table. A failed load logs the asset's name and yields a null
 * pointer.
 */
#include "engine/anim/AnimModule.h"

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/core/RegistrationPass.h"

#include <nlohmann/json.hpp>

namespace zk {

namespace {

template <class T>
void RegisterJsonLoader() {
    Assets::RegisterLoader<T>(
        {".json"}, [](const std::filesystem::path& file, const std::string& name) {
            std::string error;
            auto text = Assets::ReadFile(file, error);
            Json doc;
            // A root that parses but is not an object leaves the error text empty, which is how
            // the message tells the cases apart.
            if (!text || !json::Parse(*text, doc, error) || json::Kind(doc) != JsonKind::Object) {
                Log::Error("[Animator.Load] " + name + ": " +
                           (error.empty() ? "not an object" : error));
                return std::shared_ptr<T>();
            }
            auto asset = std::make_shared<T>();
            LoadContext ctx;
            ctx.source = name;
            StructFieldTable<T>().Load(asset.get(), doc, ctx);
            return asset;
        });
}

}  // namespace

void RegisterAnimModule() {
    RegistrationPass pass(RegisterAnimModule);
    // A repeated call stops here, so nothing is registered twice.
    if (pass.ranBefore()) return;
    RegisterCoreModule();
    ComponentRegistry::Register<Animator>();
    RegisterJsonLoader<AnimationClip>();
    RegisterJsonLoader<AnimatorController>();
    RegisterJsonLoader<AnimatorOverrideController>();
}

}  // namespace zk
