/*
 * Keeps one table of callbacks by name for the whole program, which Register fills and Invoke
 * looks up, along with the set of unknown names already warned about.
 */
#include "game/effects/EffectActions.h"

#include <map>
#include <set>

#include "engine/core/Log.h"

namespace zarvik {

namespace {
struct Registry {
    std::map<std::string, EffectActions::Action, std::less<>> actions;
    std::set<std::string, std::less<>> reported;
};
// Built on first use, so registering during static initialisation works too.
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

void EffectActions::Register(std::string name, Action action) {
    // Registering a name again replaces its earlier callback.
    R().actions[std::move(name)] = std::move(action);
}

bool EffectActions::Has(std::string_view name) {
    return R().actions.find(name) != R().actions.end();
}

bool EffectActions::Invoke(std::string_view name, zk::GameObject& owner) {
    auto it = R().actions.find(name);
    if (it == R().actions.end()) {
        if (R().reported.emplace(name).second)
            zk::Log::Warn("[EffectActions.Invoke] no action named \"" + std::string(name) + "\"");
        return false;
    }
    it->second(owner);
    return true;
}

}  // namespace zarvik
